/*
 * Turns the clusters from the schema reading into action records appended to the compiled action
 * table and linked to the last event statement. Written actions and events are first completed
 * with default parts by NormaliseAction and NormaliseEvent. A nest change is expanded into one
 * record per named state, with the depth shift on the first. AddCompiledAction appends each record
 * and keeps the statement's first and last action numbers in step with the table.
 */
#include "engine/schema/clause_actions.h"

#include <algorithm>
#include <string>
#include <vector>

#include "common/numeric_text.h"
#include "common/text_utils.h"
#include "engine/base/engine_state.h"
#include "engine/base/schema_places.h"
#include "engine/base/checked_numbers.h"
#include "engine/diagnostics/reports.h"
#include "engine/diagnostics/trace.h"
#include "engine/schema/cluster.h"
#include "engine/schema/compiler.h"
#include "engine/schema/schema_chars.h"

namespace tralvex {

namespace {

bool IsEmptyBare(const Cluster& cluster, int i) {
  const auto slot = static_cast<std::size_t>(i);
  // A quoted empty part (mode "P") is not bare, so the defaults below do not apply to it.
  return cluster.parts[slot].empty() && cluster.modes[slot] == "p";
}

void NormaliseAction(Cluster& cluster) {
  // A lone operand gets type "&". Two parts with no type get "n" when the operand is empty and
  // bare, else "&". Leading empty bare parts get type "p", and three of them also get target "=".
  if (cluster.count == 1) {
    SetClusterPart(cluster, 1, "&");
  } else if (cluster.count == 2 && cluster.parts[1].empty()) {
    SetClusterPart(cluster, 1, IsEmptyBare(cluster, 0) ? "n" : "&");
  } else if (cluster.count >= 4 && IsEmptyBare(cluster, 0) && IsEmptyBare(cluster, 1) && IsEmptyBare(cluster, 2)) {
    SetClusterPart(cluster, 2, "=");
    SetClusterPart(cluster, 1, "p");
  } else if (cluster.count >= 3 && IsEmptyBare(cluster, 0) && IsEmptyBare(cluster, 1)) {
    SetClusterPart(cluster, 1, "p");
  }
  const std::string type = cluster.parts[1];
  // A type starting with +, - or * is split: "+5" becomes type "+" and bare target "5". This
  // replaces whatever part 2 held and makes count at least 3.
  if (!type.empty() && (type[0] == '+' || type[0] == '-' || type[0] == '*')) {
    cluster.parts[1] = type.substr(0, 1);
    cluster.parts[2] = type.substr(1);
    cluster.modes[2].assign(1, 'p');
    if (cluster.count < 3) cluster.count = 3;
  }
}

void NormaliseEvent(Cluster& cluster) {
  // One part gets type "s". Two parts with an empty pattern and a character code as type become
  // that character with type "s". Any other empty second part becomes "s", and other counts stay
  // as written.
  if (cluster.count == 1) {
    SetClusterPart(cluster, 1, "s");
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
  SetClusterPart(cluster, 0, name);
  return cluster;
}

}  // namespace

void AddNestChange(int c, const Cluster& list) {
  const Alphabet& alphabet = State().alphabet;
  const int direction = IsMark(c, alphabet.ShiftUp) ? 1 : IsMark(c, alphabet.ShiftDown) ? -1 : 0;
  std::vector<std::string> names(list.parts.begin(), list.parts.begin() + std::min(list.count, 4));
  names.insert(names.end(), list.extraParts.begin(), list.extraParts.end());

  // With no names, the record is on state "-". A plain mark gives an absolute record to depth 1,
  // and a shift mark gives a StateEsc shift of +1 or -1. A plain mark with a non-numeric first
  // name keeps StateEsc with shift 0.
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
    // A leading number is a level count: a plain mark goes absolutely to that depth, at least 1,
    // and a shift mark moves that many levels in its direction.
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
  // Each later state gets a StateEsc record with shift 1. A ShiftDown list "3,a,b" gives "a" with
  // shift -3, then "b" with shift 1.
  for (std::size_t i = 1; i < names.size(); ++i) AddCompiledAction(alphabet.StateEsc, StateCluster(names[i]), 1);
}

void AddWrittenAction(const std::string& kind, Cluster& cluster) {
  const Alphabet& alphabet = State().alphabet;
  if (kind == alphabet.Event || kind == alphabet.LateEvent) {
    NormaliseEvent(cluster);
  } else {
    NormaliseAction(cluster);
  }
  AddCompiledAction(kind, cluster, 0);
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
  // An empty first mode leaves the record's own default.
  if (!cluster.modes[0].empty()) record.operand1Mode = cluster.modes[0];
  // Parts beyond count keep the record defaults, and extra parts are not recorded.
  if (cluster.count >= 2) record.actionType = cluster.parts[1];
  if (cluster.count >= 3) record.target = cluster.parts[2];
  if (cluster.count >= 4) {
    record.operand2 = cluster.parts[3];
    record.operand2Mode = cluster.modes[3];
  }
  record.nestShift = nestShift;
  // The count taken after the append serves as the new record's number.
  const std::int32_t index = schema.actionCount();
  NoteActionAdded(index);
  if (schema.statementCount() >= 1) {
    EventStatement& statement = schema.statements.back();
    // firstAction 0 means the statement has no action yet, while lastAction follows every append.
    // Before any statement exists, the record stays unlinked.
    if (statement.firstAction == 0) statement.firstAction = index;
    statement.lastAction = index;
  }
  if (State().flags.debug) DebugWriteLine(FormatActionRecord(record));
}

}  // namespace tralvex
