// tralvex: the headless runner. It does what the workbench's "Go" does:
// compile the schema from disk, then convert a file, a folder tree,
// standard input or a text, and print results and variables.

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "cli/console_binding.h"
#include "cli/files_from.h"
#include "cli/interrupt.h"
#include "cli/options.h"
#include "cli/ordered_console.h"
#include "cli/parallel_run.h"
#include "cli/schema_check.h"
#include "cli/stream_sink.h"
#include "common/memory_advice.h"
#include "tralvex/converter_engine.h"
#include "tralvex/schema_check.h"

namespace {

using tralvex::cli::RunnerOptions;

struct FileCloser {
  void operator()(std::FILE* f) const {
    if (f != nullptr && f != stdout && f != stderr) std::fclose(f);
  }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// "-" is standard output; anything else a file created or replaced.
FileHandle OpenOutput(const std::string& path) {
  if (path == "-") return FileHandle(stdout);
  return FileHandle(std::fopen(path.c_str(), "wb"));
}

// Large reads and writes go in pieces of this size: one call over tens of
// megabytes cost the kernel several times as much as the same bytes in pieces.
constexpr std::size_t kTransferPiece = std::size_t{1} << 20;

// A text cut short by a read error must not pass for the whole text.
void RaiseIfStandardInputFailed() {
  if (std::ferror(stdin)) throw std::runtime_error(std::string("cannot read standard input: ") + std::strerror(errno));
}

// A regular file is read straight into a text of its own size; a pipe, or
// a file that grew meanwhile, grows the text.
std::string ReadStandardInput() {
  std::string text;
  struct stat info {};
  if (fstat(fileno(stdin), &info) == 0 && S_ISREG(info.st_mode)) {
    const long offset = std::ftell(stdin);
    if (offset >= 0 && info.st_size > offset) {
      const auto expected = static_cast<std::size_t>(info.st_size - offset);
      text.reserve(expected);
      tralvex::AdviseHugePages(text.data(), text.capacity());
      // Lengthened a piece at a time, so that each piece is still in the
      // cache when the read overwrites the zeros that lengthening wrote.
      std::size_t have = 0;
      while (have < expected) {
        const std::size_t piece = std::min(expected - have, kTransferPiece);
        text.resize(have + piece);
        const std::size_t n = std::fread(text.data() + have, 1, piece, stdin);
        have += n;
        if (n < piece) break;
      }
      text.resize(have);
      RaiseIfStandardInputFailed();
      if (have < expected) return text;
    }
  }
  char buffer[65536];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, stdin)) > 0) text.append(buffer, n);
  RaiseIfStandardInputFailed();
  return text;
}

// Writes the result text to a file and remembers whether every byte went.
class FileResultSink : public tralvex::OutputSink {
 public:
  explicit FileResultSink(std::FILE* stream) : stream_(stream) {}
  void Write(const std::string& text) override {
    std::size_t done = 0;
    while (done < text.size()) {
      const std::size_t piece = std::min(text.size() - done, kTransferPiece);
      if (std::fwrite(text.data() + done, 1, piece, stream_) != piece) break;
      done += piece;
    }
    written_ = done == text.size();
  }
  bool written() const { return written_; }

 private:
  std::FILE* stream_;
  bool written_ = false;
};

// Converts as the options say; a failure that ended a file converted by a
// worker thread is left in `workerFailure` for the summary line.
int Run(const RunnerOptions& o, tralvex::ConverterEngine& engine,
        std::optional<tralvex::FailureSummary>& workerFailure) {
  FileHandle console;
  if (!o.quiet) {
    console = o.console ? OpenOutput(*o.console) : FileHandle(stderr);
    if (!console) {
      std::cerr << "tralvex: cannot write the console file: " << *o.console << "\n";
      return tralvex::cli::kExitUsage;
    }
  }
  const tralvex::cli::StopOnSignal interrupt(engine);
  tralvex::cli::StreamSink stream(console.get());
  tralvex::cli::OrderedConsole sink(stream, o.web);
  const tralvex::cli::ConsoleBinding binding(engine, sink, o.web ? "W" : "D");
  if (o.debug) engine.SetDebugOn();

  const bool sourceGiven = o.source.has_value() || o.text.has_value();
  engine.Go(o.schema, "", "Y", sourceGiven || o.noSave ? "N" : "Y");
  if (o.listing) engine.PrintCompiledSchema();
  int workerStatus = tralvex::cli::kExitOk;
  if (o.text) {
    engine.Go(o.name, *o.text, "N", "N");
  } else if (o.source == "-") {
    std::string input;
    {
      const tralvex::cli::EndAtOnceWhileWaiting waiting(console.get());
      input = ReadStandardInput();
    }
    engine.Go(o.name, std::move(input), "N", "N");
  } else if (tralvex::cli::UsesWorkers(o)) {
    if (const int refused = tralvex::cli::CheckCrossFileUse(engine); refused != tralvex::cli::kExitOk) return refused;
    std::optional<tralvex::cli::FileList> shard;
    if (o.filesFrom) {
      const tralvex::cli::EndAtOnceWhileWaiting waiting(console.get());
      shard = tralvex::cli::ReadFileList(*o.filesFrom, *o.source, o.nullSeparated ? '\0' : '\n');
    }
    if (shard && !shard->error.empty()) {
      std::cerr << "tralvex: " << shard->error << "\n";
      return tralvex::cli::kExitUsage;
    }
    tralvex::cli::WorkerRun workers =
        tralvex::cli::ConvertFolderWithWorkers(o, engine, sink, interrupt, shard ? &*shard : nullptr);
    workerStatus = workers.status;
    workerFailure = std::move(workers.firstFailure);
  } else if (o.source) {
    engine.Go(*o.source, "", "Y", o.noSave ? "N" : "Y");
  }

  int status = engine.FailureReportCount() > 0 || engine.FailedWriteCount() > 0 ? tralvex::cli::kExitFailureReported
                                                                                : workerStatus;
  if (interrupt.Signal() != 0) {
    // A stopped run's result is not the result: no result file is written.
    tralvex::cli::ReportInterruption(interrupt.Signal(), console.get());
    return tralvex::cli::InterruptedExitStatus(interrupt.Signal());
  }
  const std::optional<std::string> resultTarget =
      o.result ? o.result : (o.SourceIsScreenText() ? std::optional<std::string>("-") : std::nullopt);
  if (resultTarget) {
    FileHandle out = OpenOutput(*resultTarget);
    FileResultSink sink(out.get());
    if (out) engine.GetResultText(sink);
    if (!out || !sink.written()) {
      std::cerr << "tralvex: cannot write the result file: " << *resultTarget << "\n";
      status = tralvex::cli::kExitFailureReported;
    }
  }
  for (const std::string& name : o.variables) std::cout << name << "=" << engine.GetVariableByName(name) << "\n";
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    tralvex::ConverterEngine engine;
    const tralvex::cli::ParsedCommandLine parsed = tralvex::cli::ParseCommandLine(argc, argv, engine.MyVersion());
    if (!parsed.options) return parsed.exitCode;
    const RunnerOptions& o = *parsed.options;
    if (o.check) return tralvex::cli::RunSchemaCheck(o);
    if (!tralvex::cli::SchemaHasEndOfFreeText(o)) return tralvex::cli::kExitUsage;
    std::optional<tralvex::FailureSummary> workerFailure;
    const int status = Run(o, engine, workerFailure);
    // The walking thread's own failure (the schema, a result folder) comes
    // first; else the first that ended a worker's file.
    const std::optional<tralvex::FailureSummary> own = tralvex::FirstFailure();
    tralvex::cli::PrintFailureSummary(o, own ? own : workerFailure);
    // A stop the engine made on a limit has a summary but no report.
    return own && status == tralvex::cli::kExitOk ? tralvex::cli::kExitFailureReported : status;
  } catch (const std::exception& e) {
    std::cerr << "tralvex: " << e.what() << "\n";
    return tralvex::cli::kExitFailureReported;
  }
}
