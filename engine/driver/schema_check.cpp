#include "tralvex/schema_check.h"

#include <algorithm>
#include <tuple>

#include "common/file_io.h"
#include "engine/base/engine_state.h"
#include "engine/base/output.h"
#include "engine/base/store_entry.h"
#include "engine/driver/engine_store_access.h"
#include "engine/schema/schema_analysis.h"
#include "tralvex/converter_engine.h"

namespace tralvex {

namespace {

// The console of a check is not shown: its findings are the diagnostics.
class DroppingSink : public OutputSink {
 public:
  void writes(const std::string& text) override { (void)text; }
};

// Lets the bound host's events run, and shows no message box.
class EventsOnlyHost : public EngineHost {
 public:
  explicit EventsOnlyHost(EngineHost* host) : host_(host) {}
  void ProcessEvents() override {
    if (host_ != nullptr) host_->ProcessEvents();
  }

 private:
  EngineHost* host_;
};

// For the time of a check, the store's console objects drop what they are
// given and its host shows no box; the bindings come back afterwards.
class QuietBindings {
 public:
  QuietBindings()
      : console_(State().output.console), web_(State().output.web), host_(State().output.host), quietHost_(host_) {
    FlushEcho();  // gathered before the check: the bound console's
    OutputBinding& out = State().output;
    out.console = out.web = &sink_;
    // Without a host the engine has no events to let run, as before.
    out.host = host_ != nullptr ? &quietHost_ : nullptr;
  }
  ~QuietBindings() {
    FlushEcho();  // gathered during the check: dropped
    OutputBinding& out = State().output;
    out.console = console_;
    out.web = web_;
    out.host = host_;
  }
  QuietBindings(const QuietBindings&) = delete;
  QuietBindings& operator=(const QuietBindings&) = delete;

 private:
  OutputSink* const console_;
  OutputSink* const web_;
  EngineHost* const host_;
  DroppingSink sink_;
  EventsOnlyHost quietHost_;
};

std::string FileName(std::int32_t file) {
  const SchemaPlaces& places = State().places;
  return file >= 1 && static_cast<std::size_t>(file) < places.files.size() ? places.files[static_cast<std::size_t>(file)]
                                                                           : std::string();
}

// Files in the order the compiler met them; unknown names last.
std::size_t FileRank(const std::string& name) {
  const std::vector<std::string>& files = State().places.files;
  return static_cast<std::size_t>(std::find(files.begin() + 1, files.end(), name) - files.begin());
}

SchemaCheckResult Collect() {
  const EngineState& s = State();
  SchemaCheckResult result;
  const FailureNote& failure = s.diag.firstFailure;
  for (const SchemaFinding& f : AnalyseCompiledSchema(!failure.set))
    result.diagnostics.push_back({FileName(f.place.file), f.place.line, f.place.column, f.error, f.message});
  if (failure.set) {
    // Number 0: the engine stopped on a limit without a failure report.
    const std::string number = failure.number != 0 ? " (exception " + std::to_string(failure.number) + ")" : "";
    result.diagnostics.push_back({failure.file, failure.line, failure.column, true, failure.description + number});
  }
  std::stable_sort(result.diagnostics.begin(), result.diagnostics.end(), [](const SchemaDiagnostic& a, const SchemaDiagnostic& b) {
    return std::make_tuple(FileRank(a.file), a.line, a.column) < std::make_tuple(FileRank(b.file), b.line, b.column);
  });
  for (std::int32_t n = 1; n <= s.schema.statementCount(); ++n) {
    const SourcePlace place =
        static_cast<std::size_t>(n) < s.places.clauses.size() ? s.places.clauses[static_cast<std::size_t>(n)] : SourcePlace{};
    result.statements.push_back({n, FileName(place.file), place.line});
  }
  return result;
}

}  // namespace

bool HasEndOfFreeText(const std::string& schemaText) { return schemaText.find("\\\\") != std::string::npos; }

std::string MissingEndOfFreeTextMessage() {
  return "missing end of free text: no two backslashes \\\\ stand before the first statement, "
         "so the whole file would be read as free text";
}

std::string FormatDiagnostic(const SchemaDiagnostic& d) {
  return d.file + ":" + std::to_string(d.line) + ":" + std::to_string(d.column) + ": " +
         (d.error ? "error: " : "warning: ") + d.message;
}

SchemaCheckResult CheckSchema(const std::string& path, const std::optional<std::string>& text) {
  ConverterEngine engine;
  DroppingSink sink;
  engine.give_write_method(&sink, "D");
  return CheckSchema(engine, path, text);
}

SchemaCheckResult CheckSchema(ConverterEngine& engine, const std::string& path, const std::optional<std::string>& text) {
  if (!HasEndOfFreeText(text ? *text : read_f(path))) {
    SchemaCheckResult missing;
    missing.diagnostics.push_back({path, 1, 1, true, MissingEndOfFreeTextMessage()});
    return missing;
  }
  const StoreEntry entry(EngineStoreAccess::StoreOf(engine));
  {
    const QuietBindings quiet;
    if (text) {
      engine.Go(path, *text, "N", "N");
    } else {
      engine.Go(path, "", "Y", "N");
    }
  }
  return Collect();
}

std::string FormatFailureSummary(const FailureSummary& f, const std::string& shownFile) {
  std::string line = shownFile;
  if (f.line > 0) line += ":" + std::to_string(f.line);
  // Number 0: the engine stopped on a limit without a failure report.
  if (f.number == 0) line += ": stopped: " + f.description;
  else line += ": exception " + EngineError(f.number, f.description).ToString();
  return line + " (state " + f.state + ", event " + f.event + ", text position " + std::to_string(f.position) + ")";
}

}  // namespace tralvex
