#include "engine/runtime/file_commands.h"

#include <algorithm>
#include <memory>

#include "common/file_io.h"
#include "common/letter_case.h"
#include "common/paths.h"
#include "common/text_utils.h"
#include "engine/base/engine_state.h"
#include "engine/base/errors.h"
#include "engine/base/output.h"
#include "engine/base/schema_places.h"
#include "engine/base/file_errors.h"
#include "engine/project/result_tree.h"
#include "engine/runtime/variables.h"

namespace tralvex {

namespace {

enum class PathKind { Reading, Writing };

Disk_variables& DiskVariables() {
  auto& object = State().diskVariables;
  if (!object) object = std::make_unique<Disk_variables>();
  return *object;
}

bool SavingResults() {
  const EngineState& s = State();
  return s.unit.savingRequested == "Y" && s.settings.save_file_mode;
}

// An absolute path stands as written; a relative one is joined to the
// current source folder (reading) or result folder (writing). A relative
// path with an empty folder is used as it stands for reading and gives
// nothing (the command does nothing) for writing. The path comes back as
// joined: a write tests and uses its normalised form and names the joined
// one when it is refused.
std::string CommandPath(const std::string& written, PathKind kind) {
  const UnitNames& u = State().unit;
  std::string path = written;
  if (!IsAbsolutePath(written)) {
    const std::string relative = NativeRelative(written);
    const std::string& folder = kind == PathKind::Reading ? u.currentSourceFolder : u.currentResultFolder;
    if (folder.empty()) {
      if (kind == PathKind::Writing) return {};
      return relative;
    }
    path = ConcatPath(folder, relative);
  }
  return path;
}

// The variable named after "$" as the fifth character, else the default.
std::string VariableAfterDollar(const std::string& word, const std::string& fallback) {
  return (word.size() >= 5 && word[4] == '$') ? word.substr(5) : fallback;
}

// With no_change_outside_result on, a schema writes only below the result
// root (by name; links are refused when the write is made); without a result
// root it writes nowhere. `path` is tested; the refusal names the path as
// `joined`, the way it was written.
std::string Refusal(const std::string& path, const std::string& joined) {
  const EngineState& s = State();
  if (!s.settings.no_change_outside_result || !RelativeBeneath(s.unit.resultRoot, path).empty()) return {};
  if (s.unit.resultRoot.empty()) return InsideFolder(s.unit.resultRoot, joined);
  return "Attempt to work with unit " + joined + "\r\noutside of folder\r\n" + s.unit.resultRoot;
}

// While a schema compiles, a file that would include itself again, or
// includes nested too deep, stop the compilation instead of growing the
// text without end.
void Include(const std::string& path) {
  TextCursor& c = State().cursor;
  const auto length = static_cast<Pos>(c.text.size());
  const Pos position = std::clamp<Pos>(c.position, 1, length + 1);
  const Pos mark = c.immediateActionPosition == 0 ? position : std::clamp<Pos>(c.immediateActionPosition, 1, position);
  if (const std::string refusal = InclusionRefusal(mark, path); !refusal.empty()) RaiseError2064(refusal);
  const std::string included = read_f(path);
  NoteInclusion(mark, position, path, included);
  c.text = c.text.substr(0, static_cast<std::size_t>(mark - 1)) + included +
           c.text.substr(static_cast<std::size_t>(position - 1));
  c.position = mark;
  c.immediateActionPosition = 0;
}

// SAVE and MKDI: only while results are saved, only below the result root
// (made through its handle while containment is on); an error text goes to
// the console and counts as a failed write.
template <typename Write>
void WriteInResult(const std::string& value, Write write) {
  if (!SavingResults()) return;
  const std::string joined = CommandPath(value, PathKind::Writing);
  if (joined.empty()) return;
  const std::string path = NormalizedPath(joined);
  std::string error = Refusal(path, joined);
  if (error.empty()) {
    try {
      error = write(path, ContainedResultTree());
    } catch (const EngineError& e) {
      error = ExceptionReport(e);
    }
  }
  if (error.empty()) return;
  CountFailedWrite();
  WriteLine(error);
}

void OpenDiskVariable(const std::string& word, const std::string& value) {
  const std::size_t dollar = word.find('$');
  if (dollar == std::string::npos) return;
  std::string mode = UpperCase(word.substr(0, 1));
  const PathKind kind = mode == "R" ? PathKind::Reading : PathKind::Writing;
  const std::string joined = CommandPath(value, kind);
  if (kind == PathKind::Writing && joined.empty()) return;
  const std::string path = kind == PathKind::Writing ? NormalizedPath(joined) : joined;
  if (mode == "W" || mode == "O") {
    // "O" writes too, so it is held to the result root like "W"; refused,
    // it may still read.
    const std::string denied = mode == "W" ? "P" : "R";
    if (!SavingResults()) {
      mode = denied;
    } else if (const std::string error = Refusal(path, joined); !error.empty()) {
      mode = denied;
      CountFailedWrite();
      WriteLine(error);
    }
  }
  try {
    DiskVariables().OpenVariable(word.substr(dollar + 1), path, mode);
  } catch (...) {
    if (mode == "W" || mode == "O") CountFailedWrite();
    throw;
  }
}

}  // namespace

std::string ParameterValue(const std::string& parameter, const std::string& mode) {
  if (mode != "p") return parameter;
  if (parameter.empty()) return GetVariable("token");
  if (StartsWithDigit(parameter)) return parameter;
  return GetVariable(parameter);
}

bool IsFileCommand(const std::string& word) {
  const std::string four = UpperCase(word.substr(0, 4));
  const std::string five = UpperCase(word.substr(0, 5));
  for (const char* known : {"PUT$", "INCL", "SAVE", "MKDI", "READ", "FLEN"})
    if (four == known) return true;
  for (const char* known : {"CLOSE", "ROPEN", "OPEN$", "WOPEN", "OLEN$"})
    if (five == known) return true;
  return false;
}

bool RunFileCommand(const std::string& word, const std::string& parameter, const std::string& mode) {
  const std::string four = UpperCase(word.substr(0, 4));
  const std::string five = UpperCase(word.substr(0, 5));
  if (four == "PUT$") {
    const std::string value = ParameterValue(parameter, mode);
    try {
      if (!value.empty()) DiskVariables().PutVar(word.substr(4), value);
    } catch (...) {
      CountFailedWrite();
      throw;
    }
  } else if (four == "INCL") {
    Include(CommandPath(ParameterValue(parameter, mode), PathKind::Reading));
  } else if (four == "SAVE") {
    WriteInResult(ParameterValue(parameter, mode), [&](const std::string& path, TreeBeneath* tree) {
      return SaveFileInResult(path, GetVariable(VariableAfterDollar(word, "out")), tree);
    });
  } else if (four == "MKDI") {
    WriteInResult(ParameterValue(parameter, mode), MakeFolderInResult);
  } else if (four == "READ") {
    const std::string path = CommandPath(ParameterValue(parameter, mode), PathKind::Reading);
    SetVariable(VariableAfterDollar(word, "in"), read_f(path));
  } else if (four == "FLEN") {
    const std::string path = CommandPath(ParameterValue(parameter, mode), PathKind::Reading);
    SetVariable(VariableAfterDollar(word, "token"), std::to_string(FileLength(path)));
  } else if (five == "CLOSE") {
    DiskVariables().CloseVariable(word.size() > 6 ? word.substr(6) : std::string());
  } else if (five == "ROPEN" || five == "OPEN$" || five == "WOPEN") {
    OpenDiskVariable(word, ParameterValue(parameter, mode));
  } else if (five == "OLEN$") {
    DiskVariables().OpenFileLen(word.substr(5));
  } else {
    return false;
  }
  return true;
}

}  // namespace tralvex
