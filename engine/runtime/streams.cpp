/*
 * Sends output text to the result, or to every open stream while any is open. The open streams are
 * kept as variable indices in interpreter state, without duplicates.
 */
#include "engine/runtime/streams.h"

#include <algorithm>

#include "common/text_utils.h"
#include "engine/base/output.h"
#include "engine/diagnostics/trace.h"
#include "engine/runtime/text_join.h"
#include "engine/runtime/variables.h"

namespace tralvex {

void Output(const std::string& text) {
  if (State().interp.openStreams.empty()) AppendResult(text);
  else AppendToStreams(text);
}

void OpenStream(const std::string& target, bool clearVariable) {
  if (target.empty()) return;
  const std::int32_t index = IndexForWrite(target);
  auto& streams = State().interp.openStreams;
  // Opening a stream that is already open changes nothing, not even the clearing of its variable.
  if (std::find(streams.begin(), streams.end(), index) != streams.end()) return;
  streams.push_back(index);
  if (State().flags.debug) IndentedTrace(Join({"opening stream ", NameAt(index)}), true);
  if (clearVariable) SetVariableAt(index, "");
}

void CloseStream(const std::string& target) {
  auto& streams = State().interp.openStreams;
  if (target.empty()) {
    streams.clear();
    if (State().flags.debug) IndentedTrace("all streams have been closed;", true);
    return;
  }
  const std::int32_t index = IndexForWrite(target);
  const auto found = std::find(streams.begin(), streams.end(), index);
  // Closing a stream that is not open does nothing and writes no trace.
  if (found == streams.end()) return;
  streams.erase(found);
  if (State().flags.debug) IndentedTrace(Join({"stream ", TrimSpaces(NameAt(index)), " closed;"}), true);
}

}  // namespace tralvex
