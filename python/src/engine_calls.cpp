/*
 * Wraps the engine calls behind the Python module so that each one reports the failure it ended
 * in, or nothing. Every call first takes the engine's failure counts with CountsOf, then runs
 * ConverterEngine::Go, then hands the counts to FailureSince, which compares them with the counts
 * after the call. The two schema compiles first check that the text has the end of its free text,
 * and refuse it without calling the engine when it does not. ConvertText and ConvertPath fill
 * `result` before the check, so a failed conversion still hands back its text.
 */
#include "python/src/engine_calls.h"

#include <fstream>
#include <iterator>
#include <utility>

namespace tralvex::python {

namespace {

// A refusal made before the engine ran: inSchema and refused are both set, and the number stays 0.
std::optional<CallFailure> EndOfFreeTextMissing(const std::string& where) {
  return CallFailure{true, true, 0, where + ": " + MissingEndOfFreeTextMessage() + "; nothing compiled", std::nullopt};
}

const char* Flag(bool yes) { return yes ? "Y" : "N"; }

}  // namespace

FailureCounts CountsOf(const ConverterEngine& engine) {
  return {engine.FailureReportCount(), engine.FailedWriteCount(), FirstFailure(engine).has_value()};
}

// A new failure report, or a first failure noted only during this call, wins over failed writes.
// The place is taken only when no first failure had been noted before the call, because the engine
// keeps only its first place; otherwise the number and description come from the engine's saved
// error. For example, with 1 report and 1 failed write before and 1 report and 3 failed writes
// after, the result is the message "2 write(s) ...".
std::optional<CallFailure> FailureSince(const ConverterEngine& engine, const FailureCounts& before, bool inSchema) {
  const FailureCounts now = CountsOf(engine);
  if (now.reports > before.reports || (!before.firstFailureNoted && now.firstFailureNoted)) {
    CallFailure failure{inSchema, false, 0, {}, std::nullopt};
    if (!before.firstFailureNoted) failure.place = FirstFailure(engine);
    if (failure.place) {
      failure.number = failure.place->number;
      failure.description = failure.place->description;
    } else {
      const EngineError saved = engine.SavedError();
      failure.number = saved.number();
      failure.description = saved.description();
    }
    return failure;
  }
  if (now.failedWrites > before.failedWrites) {
    const std::int32_t count = now.failedWrites - before.failedWrites;
    return CallFailure{inSchema, false, 0,
                       std::to_string(count) + " write(s) of results failed or were refused; the console names them",
                       std::nullopt};
  }
  return std::nullopt;
}

std::optional<CallFailure> CompileSchemaFile(ConverterEngine& engine, const std::string& path) {
  // A file that cannot be read is left to the engine, which reports it.
  std::ifstream file(path, std::ios::binary);
  if (file) {
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (!HasEndOfFreeText(text)) return EndOfFreeTextMissing(path);
  }
  const FailureCounts before = CountsOf(engine);
  // The schema is read from disk and nothing is saved; a file that the stream could not open still
  // reaches the engine here.
  engine.Go(path, "", "Y", "N");
  return FailureSince(engine, before, true);
}

std::optional<CallFailure> CompileSchemaText(ConverterEngine& engine, std::string text, const std::string& name) {
  // The name is what failures name as the schema's file.
  const std::string shown = name.empty() ? "<schema>" : name;
  if (!HasEndOfFreeText(text)) return EndOfFreeTextMissing(shown);
  const FailureCounts before = CountsOf(engine);
  engine.Go(shown, std::move(text), "N", "N");
  return FailureSince(engine, before, true);
}

std::optional<CallFailure> ConvertText(ConverterEngine& engine, std::string text, const std::string& name,
                                       std::string& result) {
  const FailureCounts before = CountsOf(engine);
  engine.Go(name, std::move(text), "N", "N");
  // Read even when the conversion failed, before the failure check runs.
  result = engine.GetResultText();
  return FailureSince(engine, before, false);
}

std::optional<CallFailure> ConvertPath(ConverterEngine& engine, const std::string& path, bool save, std::string& result) {
  const FailureCounts before = CountsOf(engine);
  engine.Go(path, "", "Y", Flag(save));
  result = engine.GetResultText();
  return FailureSince(engine, before, false);
}

}  // namespace tralvex::python
