#include "engine/schema/clause_actions.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "common/numeric_text.h"
#include "common/text_utils.h"
#include "engine/base/engine_state.h"
#include "engine/base/schema_places.h"
#include "engine/base/step_gate.h"
#include "engine/base/checked_numbers.h"
#include "engine/diagnostics/reports.h"
#include "engine/diagnostics/trace.h"
#include "engine/schema/cluster.h"
#include "engine/schema/compiler.h"
#include "engine/schema/schema_chars.h"
#include "engine/schema/schema_reader.h"

namespace tralvex {

namespace {

// Sets a part the compiler supplies itself; unwritten parts become bare.
void SetPart(Cluster& cluster, int i, std::string text) {
  const auto slot = static_cast<std::size_t>(i);
  cluster.parts[slot] = std::move(text);
  if (cluster.modes[slot].empty()) cluster.modes[slot].assign(1, 'p');
  if (cluster.count < i + 1) cluster.count = i + 1;
}

Cluster TwoBareParts(std::string first, std::string second) {
  Cluster cluster;
  SetPart(cluster, 0, std::move(first));
  SetPart(cluster, 1, std::move(second));
  return cluster;
}

bool IsEmptyBare(const Cluster& cluster, int i) {
  const auto slot = static_cast<std::size_t>(i);
  return cluster.parts[slot].empty() && cluster.modes[slot] == "p";
}

// A lone "." or ".." ends at a blank, tab, line end or the end of the text.
bool EndsLoneDots(int c) { return c == kNoChar || IsItemEnd(c); }

void NormaliseAction(Cluster& cluster) {
  if (cluster.count == 1) {
    SetPart(cluster, 1, "&");
  } else if (cluster.count == 2 && cluster.parts[1].empty()) {
    SetPart(cluster, 1, IsEmptyBare(cluster, 0) ? "n" : "&");
  } else if (cluster.count >= 4 && IsEmptyBare(cluster, 0) && IsEmptyBare(cluster, 1) && IsEmptyBare(cluster, 2)) {
    SetPart(cluster, 2, "=");
    SetPart(cluster, 1, "p");
  } else if (cluster.count >= 3 && IsEmptyBare(cluster, 0) && IsEmptyBare(cluster, 1)) {
    SetPart(cluster, 1, "p");
  }
  const std::string type = cluster.parts[1];
  if (!type.empty() && (type[0] == '+' || type[0] == '-' || type[0] == '*')) {
    cluster.parts[1] = type.substr(0, 1);
    cluster.parts[2] = type.substr(1);
    cluster.modes[2].assign(1, 'p');
    if (cluster.count < 3) cluster.count = 3;
  }
}

void NormaliseEvent(Cluster& cluster) {
  if (cluster.count == 1) {
    SetPart(cluster, 1, "s");
  } else if (cluster.count == 2) {
    if (cluster.parts[0].empty()) {
      if (auto character = CharacterFromCode(cluster.parts[1])) {
        cluster.parts[0] = *character;
        cluster.parts[1].assign(1, 's');
        return;
      }
    }
    if (cluster.parts[1].empty()) cluster.parts[1].assign(1, 's');
  }
}

Cluster StateCluster(const std::string& name) {
  Cluster cluster;
  SetPart(cluster, 0, name);
  return cluster;
}

// A nest change at the mark c: the records of its state list.
void ReadNestChange(int c) {
  const Alphabet& alphabet = State().alphabet;
  const int direction = IsMark(c, alphabet.ShiftUp) ? 1 : IsMark(c, alphabet.ShiftDown) ? -1 : 0;
  ++State().cursor.position;
  const Cluster list = ParseCluster(Alphabet::kNestListSeparator);
  std::vector<std::string> names(list.parts.begin(), list.parts.begin() + std::min(list.count, 4));
  names.insert(names.end(), list.extraParts.begin(), list.extraParts.end());

  std::string kind = alphabet.StateEsc;
  const std::string absolute(1, Alphabet::kAbsolute);
  std::int32_t shift = direction;
  if (names.empty()) {
    names.push_back("-");
    if (direction == 0) {
      kind = absolute;
      shift = 1;  // back to depth 1
    }
  } else if (StartsWithDigit(names[0])) {
    const std::int32_t levels = ToWholeNumber(names[0]);
    names.erase(names.begin());
    if (names.empty()) names.push_back("-");
    if (direction == 0) {
      kind = absolute;
      shift = levels < 1 ? 1 : levels;
    } else {
      shift = direction * levels;
    }
  }
  AddCompiledAction(kind, StateCluster(names[0]), shift);
  for (std::size_t i = 1; i < names.size(); ++i) AddCompiledAction(alphabet.StateEsc, StateCluster(names[i]), 1);
}

// Step 3 of an action: its kind and cluster by the character c at the
// position. nullopt: go on with the next action.
std::optional<ClauseEnd> ReadOneAction(int c) {
  const Alphabet& alphabet = State().alphabet;
  TextCursor& cursor = State().cursor;
  for (;;) {
    NoteActionStart(cursor.position);
    if (IsMark(c, alphabet.StateEsc) || IsMark(c, alphabet.ShiftUp) || IsMark(c, alphabet.ShiftDown)) {
      ReadNestChange(c);
      return std::nullopt;
    }
    std::string kind;
    Cluster cluster;
    if (IsMark(c, alphabet.Event) || IsMark(c, alphabet.LateEvent) || IsMark(c, alphabet.Action)) {
      kind.assign(1, static_cast<char>(c));
      ++cursor.position;
      cluster = ParseCluster(Alphabet::kClusterSeparator);
    } else if (c == '.' && CharAt(cursor.position + 1) == '.' && EndsLoneDots(CharAt(cursor.position + 2))) {
      kind = alphabet.LateEvent;
      cluster = TwoBareParts("", "-");
      cursor.position += 2;
    } else if (c == '.' && EndsLoneDots(CharAt(cursor.position + 1))) {
      kind = alphabet.LateEvent;
      cluster = TwoBareParts("", "+");
      cursor.position += 1;
    } else {
      kind = alphabet.Action;
      cluster = ParseCluster(Alphabet::kClusterSeparator);
    }
    if (cluster.count == 0) {
      if (kind == alphabet.Event) {
        cluster = TwoBareParts("", "d");
      } else if (kind == alphabet.LateEvent) {
        cluster = TwoBareParts("", "a");
      } else {
        const ReadResult more = ReadSchemaChar();
        if (more.stop) return ClauseEnd::kStop;
        if (more.character == "\n") {
          // The action mark ends its line: the clause goes on on the next one.
          const ReadResult next = SkipBetweenItems();
          if (next.stop) return ClauseEnd::kStop;
          if (next.character.empty()) return ClauseEnd::kEndStatement;
          c = static_cast<unsigned char>(next.character[0]);
          continue;
        }
        cluster = TwoBareParts("", "n");
      }
    }
    if (kind == alphabet.Event || kind == alphabet.LateEvent) {
      NormaliseEvent(cluster);
    } else {
      NormaliseAction(cluster);
    }
    AddCompiledAction(kind, cluster, 0);
    return std::nullopt;
  }
}

ClauseEnd ReadActions(ClauseContext& context) {
  TextCursor& cursor = State().cursor;
  for (;;) {
    State().diag.statusLine = "Parsing actions from position " + std::to_string(cursor.position);
    context.actionStart = cursor.position;
    if (StepGate()) return ClauseEnd::kNextClause;
    const ReadResult next = ReadSchemaChar();
    if (next.stop) return ClauseEnd::kStop;
    if (next.character.empty() || next.character == "\n") {
      if (cursor.position <= static_cast<Pos>(cursor.text.size())) ++cursor.position;
      return ClauseEnd::kNextClause;
    }
    if (auto end = ReadOneAction(static_cast<unsigned char>(next.character[0]))) return *end;
  }
}

}  // namespace

ClauseEnd ReadClauseActions(ClauseContext& context) {
  context.readingActions = true;
  const ClauseEnd end = ReadActions(context);
  context.readingActions = false;
  return end;
}

void AddCompiledAction(const std::string& kind, const Cluster& cluster, std::int32_t nestShift) {
  CompiledSchema& schema = State().schema;
  // The table grows fourfold, so that a large schema moves its rows (seven
  // strings each) fewer times while it compiles.
  std::vector<ActionRecord>& actions = schema.actions;
  if (actions.size() == actions.capacity()) actions.reserve(std::max<std::size_t>(64, actions.capacity() * 4));
  ActionRecord& record = actions.emplace_back();
  record.kind = kind;
  record.operand1 = cluster.parts[0];
  if (!cluster.modes[0].empty()) record.operand1Mode = cluster.modes[0];
  if (cluster.count >= 2) record.actionType = cluster.parts[1];
  if (cluster.count >= 3) record.target = cluster.parts[2];
  if (cluster.count >= 4) {
    record.operand2 = cluster.parts[3];
    record.operand2Mode = cluster.modes[3];
  }
  record.nestShift = nestShift;
  const std::int32_t index = schema.actionCount();
  NoteActionAdded(index);
  if (schema.statementCount() >= 1) {
    EventStatement& statement = schema.statements.back();
    if (statement.firstAction == 0) statement.firstAction = index;
    statement.lastAction = index;
  }
  if (State().flags.debug) DebugWriteLine(FormatActionRecord(record));
}

}  // namespace tralvex
