/*
 * Keeps named disk variables: each name owns a slot holding an open descriptor, its mode and a
 * 1-based position, so successive reads and writes go on where the last one stopped. Names are
 * compared as 32-character blank-padded fields. A closed slot keeps its place with a field
 * beginning with CR, and the lowest such slot is reused before the slot list grows. Reads and
 * writes accept "name,start,length", each item a number or a variable's name. A name must be
 * opened with OpenVariable before GetVar or PutVar touch a file; an unknown name reads empty and
 * writes nothing.
 */
#include "tralvex/disk_variables.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <set>
#include <unordered_map>
#include <vector>

#include "common/file_io.h"
#include "common/file_system.h"
#include "common/numeric_text.h"
#include "common/text_utils.h"
#include "engine/base/errors.h"
#include "engine/base/output.h"
#include "engine/base/checked_numbers.h"
#include "engine/base/file_errors.h"
#include "engine/project/result_tree.h"
#include "engine/runtime/variables.h"

namespace tralvex {

namespace {

// Only the first 32 characters of a name count, so two names that agree in them share one slot.
constexpr std::size_t kNameWidth = 32;
// The name field of a slot whose variable was closed.
const std::string kFreeField = "\r" + std::string(kNameWidth - 1, ' ');

// A name as its slot holds it: cut or padded with blanks to 32 characters.
std::string NameField(const std::string& name) {
  // Example: "buf" becomes "buf" followed by 29 blanks.
  std::string field = name.substr(0, kNameWidth);
  field.resize(kNameWidth, ' ');
  return field;
}

// A start or length of 0 means "not given": GetVar then reads from the slot's position and reads
// one byte, and PutVar writes at the position and writes the whole value.
struct ParsedName {
  std::string name;
  std::int32_t start = 0;
  std::int32_t length = 0;
};

// Inside a catch block: the caught failure as 2048 with the context line.
[[noreturn]] void RaiseWrapped(const std::string& context) {
  // The new description is the old "number description" plus the context, e.g. "53 File not found"
  // CR LF "When opening disk-variable ...".
  RaiseError2048(CaughtError().WithContext(context).ToString());
}

// A start or length item: a number when it begins with a digit, otherwise
// the name of a schema variable holding the number.
std::int32_t PositionItem(const std::string& item) {
  // An empty item counts as not given, so "buf,,5" has start 0 and length 5.
  if (item.empty()) return 0;
  return ToWholeNumber(StartsWithDigit(item) ? item : GetVariable(item));
}

// "buf,10,len" gives start 10 and the value of the variable len as length; "buf,10" gives length
// 0; "buf" alone skips the try, so its failures are not wrapped here.
ParsedName ParseDiskVariableName(const std::string& full_var_name) {
  ParsedName parsed;
  const std::size_t comma = full_var_name.find(',');
  if (comma == std::string::npos) {
    parsed.name = ResolveName(full_var_name);
    return parsed;
  }
  try {
    const std::string rest = full_var_name.substr(comma + 1);
    const std::size_t second = rest.find(',');
    parsed.start = PositionItem(rest.substr(0, second));
    parsed.length = second == std::string::npos ? 0 : PositionItem(rest.substr(second + 1));
    parsed.name = ResolveName(full_var_name.substr(0, comma));
  } catch (...) {
    RaiseWrapped("When parsing disk-variable name: " + kCrLf + full_var_name);
  }
  return parsed;
}

// The size is read from the open descriptor at each call, so growth by other writers is seen.
std::int64_t CurrentSize(int fd) {
  struct stat st {};
  if (Files().StatOpen(fd, st) != 0) throw FileError(errno);
  return static_cast<std::int64_t>(st.st_size);
}

}  // namespace

struct Disk_variables::Impl {
  struct Slot {
    std::string field;  // the name, blank-padded to 32 characters
    std::string fileName;
    int fd = -1;
    std::string mode;
    std::int64_t position = 1;  // 1-based position of the next byte
  };

  // Slot 0 never matches a name. A map and the set of slots whose field
  // begins with CR (the free ones) give the results of one search in the
  // 33-character slot text, first free slot included.
  std::vector<Slot> slots = std::vector<Slot>(1);
  // byField indexes the named slots, and crSlots the free ones in ascending order, so begin() is
  // the lowest free slot; slot 0 is never entered in either.
  std::unordered_map<std::string, std::int32_t> byField;
  std::set<std::int32_t> crSlots;

  // Returns 0 when nothing matches, which every caller takes as "no such variable".
  std::int32_t Find(const std::string& field) const {
    if (field[0] == '\r') {
      for (std::int32_t k : crSlots) {
        if (slots[static_cast<std::size_t>(k)].field == field) return k;
      }
      return 0;
    }
    const auto it = byField.find(field);
    return it == byField.end() ? 0 : it->second;
  }

  // The old field is removed from whichever index held it before the new one is added, keeping
  // both indexes in step with the slots; only a freshly appended slot has an empty field.
  void SetField(std::int32_t k, const std::string& field) {
    Slot& slot = slots[static_cast<std::size_t>(k)];
    if (!slot.field.empty()) {
      if (slot.field[0] == '\r') crSlots.erase(k);
      else byField.erase(slot.field);
    }
    slot.field = field;
    if (field[0] == '\r') crSlots.insert(k);
    else byField.emplace(field, k);
  }

  Slot& At(std::int32_t k) { return slots[static_cast<std::size_t>(k)]; }

  // Opens the slot's file as its mode says. Write modes take an exclusive
  // advisory lock, standing in for denying other writers; "R" shares.
  static void OpenFile(Slot& slot) {
    // Any mode other than R, W or O opens nothing and leaves fd at -1; PutVar then ignores a "P"
    // slot, and GetVar raises bad file name.
    int flags = 0;
    if (slot.mode == "R") flags = O_RDONLY;
    else if (slot.mode == "W") flags = O_WRONLY | O_CREAT;
    else if (slot.mode == "O") flags = O_RDWR | O_CREAT;
    else return;
    // c_str() would cut the path at an embedded NUL, so such a name is refused as EINVAL.
    if (slot.fileName.find('\0') != std::string::npos) throw FileError(EINVAL);
    // Non-blocking open, so that a pipe cannot hang the engine. A file
    // written while containment is on is reached through the result tree.
    const int fd = slot.mode != "R" && ContainedResultTree() != nullptr
                       ? OpenInResultTree(slot.fileName, flags | O_NONBLOCK)
                       : Files().OpenAt(AT_FDCWD, slot.fileName.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0666);
    // For the creating modes a missing name is reported as a missing path rather than a missing
    // file.
    if (fd < 0) throw FileError(errno, (flags & O_CREAT) != 0);
    struct stat st {};
    // Directories, devices and pipes are closed again and refused as permission denied.
    if (Files().StatOpen(fd, st) != 0 || !S_ISREG(st.st_mode)) {
      Files().Close(fd);
      throw FileError(EACCES);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // The lock does not wait: a second writer on the same file, in this process or another, fails
    // at once.
    if (slot.mode != "R" && Files().Lock(fd, LOCK_EX | LOCK_NB) != 0) {
      const int error = errno;
      Files().Close(fd);
      throw FileError(error);
    }
    slot.fd = fd;
    // Every open starts at byte 1; W and O do not truncate, so bytes beyond those written stay in
    // the file.
    slot.position = 1;
  }
};

Disk_variables::Disk_variables() : impl_(std::make_unique<Impl>()) {}

Disk_variables::~Disk_variables() { CloseAllVariables(); }

// Each slot is closed in its own try, so a failing console line or close does not keep the other
// slots open; the result is always empty.
std::string Disk_variables::CloseAllVariables() {
  for (std::size_t k = 1; k < impl_->slots.size(); ++k) {
    try {
      const Impl::Slot& slot = impl_->slots[k];
      if (slot.field[0] == '\r') continue;
      // The padded field re-pads to itself in NameField, so CloseVariable finds this same slot.
      const std::string name = slot.field;
      try {
        WriteLine(kCrLf + "Closing file " + slot.fileName + " for variable \"" + name + "\"");
      } catch (...) {
      }
      CloseVariable(name);
    } catch (...) {
    }
  }
  return {};
}

void Disk_variables::CloseVariable(const std::string& var_name) {
  try {
    const std::int32_t k = GetIndexNotCreate(var_name);
    // This failure is caught just below and wrapped again, so its text carries both messages.
    if (k == 0) {
      RaiseError2048("Cannot close disk-variable " + var_name + kCrLf + " because it does not exist.");
    }
    Impl::Slot& slot = impl_->At(k);
    if (slot.fd >= 0) Files().Close(slot.fd);
    slot.fd = -1;
    slot.fileName.clear();
    slot.mode.clear();
    // The slot stays in the list, marked free, for GetIndexMayCreate to reuse.
    impl_->SetField(k, kFreeField);
  } catch (...) {
    RaiseWrapped("When closing disk-variable " + var_name);
  }
}

std::string Disk_variables::GetVar(const std::string& full_var_name) {
  const ParsedName parsed = ParseDiskVariableName(full_var_name);
  const std::int32_t k = GetIndexNotCreate(parsed.name);
  if (k == 0) return {};
  try {
    Impl::Slot& slot = impl_->At(k);
    // Example: size 10, start 8, length 5 gives 8+5-1 = 12 > 10, so length becomes 3, bytes 8 to
    // 10 are read and the position becomes 11; a start of 11 returns empty and leaves the position
    // as it was.
    std::int64_t length = parsed.length < 1 ? 1 : parsed.length;
    if (slot.fd < 0) throw EngineError(kErrBadFileName);
    const std::int64_t size = CurrentSize(slot.fd);
    const std::int64_t start = parsed.start < 1 ? slot.position : parsed.start;
    if (start > size) return {};
    if (start + length - 1 > size) length = size - start + 1;
    std::string bytes(static_cast<std::size_t>(length), '\0');
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = Files().ReadAt(slot.fd, bytes.data() + done, bytes.size() - done,
                                       static_cast<off_t>(start - 1 + static_cast<std::int64_t>(done)));
      // An interrupted read is retried without counting any bytes.
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) throw FileError(errno);
      if (n == 0) break;  // the file shrank meanwhile
      done += static_cast<std::size_t>(n);
    }
    bytes.resize(done);
    // The position advances by the bytes actually read, which is fewer than asked if the file
    // shrank.
    slot.position = start + static_cast<std::int64_t>(done);
    return bytes;
  } catch (...) {
    RaiseWrapped("When reading disk-variable " + parsed.name);
  }
}

// "name,target" sets the variable target to the open file's size, or to "0" when name is not open;
// here the name is used without ResolveName.
void Disk_variables::OpenFileLen(const std::string& name_with_positions) {
  const std::size_t comma = name_with_positions.find(',');
  const std::string name = name_with_positions.substr(0, comma);
  const std::string target = comma == std::string::npos ? std::string() : name_with_positions.substr(comma + 1);
  try {
    const std::int32_t k = GetIndexNotCreate(name);
    std::string value = "0";
    if (k != 0) {
      const int fd = impl_->At(k).fd;
      if (fd < 0) throw EngineError(kErrBadFileName);
      value = std::to_string(CurrentSize(fd));
    }
    SetVariable(target, value);
  } catch (...) {
    RaiseWrapped("When taking length of open file: " + name);
  }
}

void Disk_variables::OpenVariable(const std::string& middle_var_name, const std::string& Abs_FileName,
                                  const std::string& HowOpen) {
  std::string name;
  try {
    name = ResolveName(middle_var_name);
    // Reopening a name closes it first; the new slot is then the lowest free one, which may lie
    // below the name's old slot.
    if (GetIndexNotCreate(name) != 0) CloseVariable(name);
    const std::int32_t k = GetIndexMayCreate(name);
    Impl::Slot& slot = impl_->At(k);
    slot.fileName = Abs_FileName;
    slot.fd = -1;
    slot.mode = HowOpen;
    Impl::OpenFile(slot);
  } catch (...) {
    RaiseWrapped("When opening disk-variable " + name + " on file " + kCrLf + Abs_FileName);
  }
}

std::int32_t Disk_variables::GetIndexNotCreate(const std::string& name) { return impl_->Find(NameField(name)); }

void Disk_variables::PutVar(const std::string& full_var_name, const std::string& var_value) {
  std::string name;
  try {
    const ParsedName parsed = ParseDiskVariableName(full_var_name);
    name = parsed.name;
    const std::int32_t k = GetIndexNotCreate(name);
    if (k == 0) return;
    Impl::Slot& slot = impl_->At(k);
    // Writes to "P" and "R" slots are ignored without a failure.
    if (slot.mode == "P" || slot.mode == "R") return;
    // A positive length cuts the value, so "buf,1,2" with "abcd" writes "ab" at byte 1.
    const std::string text = parsed.length > 0 ? var_value.substr(0, static_cast<std::size_t>(parsed.length)) : var_value;
    // A negative start is a bad record number; 0 writes at the current position.
    if (parsed.start < 0) throw EngineError(kErrBadRecord);
    if (slot.fd < 0) throw EngineError(kErrBadFileName);
    const std::int64_t start = parsed.start != 0 ? parsed.start : slot.position;
    std::size_t done = 0;
    while (done < text.size()) {
      const ssize_t n = Files().WriteAt(slot.fd, text.data() + done, text.size() - done,
                                        static_cast<off_t>(start - 1 + static_cast<std::int64_t>(done)));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) throw FileError(errno);
      done += static_cast<std::size_t>(n);
    }
    // Example: at position 1, writing "abc" leaves the position at 4.
    slot.position = start + static_cast<std::int64_t>(done);
  } catch (...) {
    RaiseWrapped("When writing to disk-variable " + name);
  }
}

std::int32_t Disk_variables::GetIndexMayCreate(const std::string& name) {
  const std::int32_t found = GetIndexNotCreate(name);
  if (found != 0) return found;
  std::int32_t k = 0;
  // Example: with slots 1 to 3 named and slot 2 closed, a new name takes slot 2; with no free slot
  // one is appended.
  if (!impl_->crSlots.empty()) {
    k = *impl_->crSlots.begin();
  } else {
    impl_->slots.emplace_back();
    k = static_cast<std::int32_t>(impl_->slots.size()) - 1;
  }
  impl_->SetField(k, NameField(name));
  return k;
}

}  // namespace tralvex
