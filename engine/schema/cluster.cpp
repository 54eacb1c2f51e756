#include "engine/schema/cluster.h"

#include <algorithm>

#include "engine/base/engine_state.h"
#include "engine/base/errors.h"
#include "engine/base/schema_places.h"
#include "engine/base/step_gate.h"
#include "engine/runtime/escapes.h"
#include "engine/schema/schema_chars.h"

namespace tralvex {

namespace {

char FirstOf(const std::string& mark) { return mark.empty() ? '\0' : mark[0]; }

void AddPart(Cluster& cluster, std::string text, const char* mode) {
  if (cluster.count < 4) {
    cluster.parts[static_cast<std::size_t>(cluster.count)] = std::move(text);
    cluster.modes[static_cast<std::size_t>(cluster.count)] = mode;
  } else {
    cluster.extraParts.push_back(std::move(text));
  }
  ++cluster.count;
}

// Reads the parts from the current position; the position ends on the first
// character not taken.
void ReadParts(Cluster& cluster, char separator) {
  TextCursor& cursor = State().cursor;
  const Alphabet& alphabet = State().alphabet;
  const std::string& text = cursor.text;
  const Pos length = static_cast<Pos>(text.size());
  const char stops[] = {' ', '\t', '\r', '\n', separator, '\0'};
  Pos p = cursor.position;
  for (;;) {
    Yield();
    if (p > length) {
      AddPart(cluster, "", "p");
      break;
    }
    if (!IsMark(CharAt(p), alphabet.TextStringEsc)) {
      const std::size_t from = static_cast<std::size_t>(p - 1);
      const std::size_t stop = text.find_first_of(stops, from, 5);
      if (stop == std::string::npos) {
        AddPart(cluster, text.substr(from), "p");
        p = length + 1;
        break;
      }
      AddPart(cluster, text.substr(from, stop - from), "p");
      p = static_cast<Pos>(stop) + 1;
      if (text[stop] != separator) break;  // the blank or line end stays
      ++p;
      continue;
    }
    QuotedString quoted = ReadQuotedString(text, p + 1, FirstOf(alphabet.EscInText), FirstOf(alphabet.Variable),
                                           FirstOf(alphabet.TextStringEsc));
    NoteQuotedText(p, quoted.endPosition);
    AddPart(cluster, std::move(quoted.value), quoted.needsExpansion ? "V" : "P");
    p = std::max(quoted.endPosition + 1, p + 1);
    if (CharAt(p) != static_cast<unsigned char>(separator)) break;
    ++p;
  }
  cursor.position = p;
}

}  // namespace

Cluster ParseCluster(char separator) {
  Cluster cluster;
  const int c = CurrentChar();
  if (c == kNoChar || IsItemEnd(c)) return cluster;
  try {
    ReadParts(cluster, separator);
  } catch (...) {
    throw CaughtError().WithContext("when parsing Cluster.");
  }
  return cluster;
}

}  // namespace tralvex
