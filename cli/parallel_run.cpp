#include "cli/parallel_run.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <iostream>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "cli/files_from.h"
#include "cli/ordered_console.h"
#include "cli/work_list.h"
#include "tralvex/schema_check.h"

namespace tralvex::cli {

namespace {

std::string Joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
  return text;
}

// The walk hands its files over; the workers convert them, each with an
// engine of its own that compiles the schema once.
class WorkerPool final : public FileDispatcher {
 public:
  // Starts the workers that --jobs asks for, or as many as the system lets
  // start; Started() says how many did.
  WorkerPool(const RunnerOptions& o, OrderedConsole& console, const FileList* shard, const StopOnSignal& interrupt)
      : options_(o), console_(console), shard_(shard), interrupt_(interrupt) {
    const unsigned count = WorkerCount(o.jobs);
    std::lock_guard lock(mutex_);
    for (unsigned k = 0; k < count; ++k) {
      try {
        threads_.emplace_back([this] { Work(); });
      } catch (const std::system_error& e) {
        startError_ = e.code().message();
        break;
      }
      ++running_;
    }
  }
  ~WorkerPool() override { Finish(); }

  void Dispatch(const std::string& localPath, const std::string& file) override {
    if (shard_ != nullptr) {
      const std::string relative = RelativeToFolder(localPath, file);
      if (shard_->paths.count(relative) == 0) return;
      met_.insert(relative);
    }
    work_.Push(localPath, file);
  }

  UnitFileTotals Finish() override {
    if (finished_) return {};
    finished_ = true;
    work_.Close();
    // A signal stops the walking engine; the workers' engines are stopped
    // from here, and the files they have not begun are left.
    std::unique_lock lock(mutex_);
    while (!idle_.wait_for(lock, std::chrono::milliseconds(50), [this] { return running_ == 0; })) {
      if (interrupt_.Signal() != 0)
        for (ConverterEngine* engine : engines_) engine->RequestStop();
    }
    lock.unlock();
    for (std::thread& thread : threads_) thread.join();
    return totals_;
  }

  unsigned Started() const { return static_cast<unsigned>(threads_.size()); }
  // Why the next worker could not be started; empty when all were.
  const std::string& StartError() const { return startError_; }

  // Files whose conversion a failure report ended, in walk order.
  const std::map<std::size_t, std::string>& Failed() const { return failed_; }
  // The first failure of the first failed file in walk order.
  const std::optional<FailureSummary>& FirstFailure() const { return firstFailure_; }
  // Listed files that the walk did not reach, by folder: a file alone in
  // its folder by its path, more of one folder as their count and folder
  // (a folder the walk could not enter would else give a line per file).
  std::vector<std::string> NotReached() const {
    std::map<std::string, std::vector<std::string>> byFolder;
    if (shard_ != nullptr)
      for (const std::string& path : shard_->paths)
        if (met_.count(path) == 0) byFolder[std::filesystem::path(path).parent_path().string()].push_back(path);
    std::vector<std::string> missing;
    for (const auto& [folder, paths] : byFolder)
      missing.push_back(paths.size() == 1 ? paths.front()
                                          : std::to_string(paths.size()) + " listed files in " +
                                                (folder.empty() ? std::string(".") : folder));
    return missing;
  }

 private:
  // p_local_path starts with the folder's own name; the list is relative to it.
  static std::string RelativeToFolder(const std::string& localPath, const std::string& file) {
    const std::size_t slash = localPath.find('/');
    return slash == std::string::npos ? file : localPath.substr(slash + 1) + "/" + file;
  }

  void Work() {
    ConverterEngine engine;
    {
      std::lock_guard lock(mutex_);
      engines_.push_back(&engine);
    }
    // Without a console nothing is gathered.
    FileConsole fileConsole(console_);
    if (!options_.quiet) engine.give_write_method(&fileConsole, options_.web ? "W" : "D");
    if (options_.debug) engine.SetDebugOn();
    engine.Go(options_.schema, "", "Y", "N");
    const std::string save = options_.noSave ? "N" : "Y";
    while (std::optional<WorkItem> item = work_.Pop()) {
      if (interrupt_.Signal() != 0) {
        work_.Done(*item);
        console_.FileDone(item->index);
        continue;
      }
      fileConsole.Begin(item->index);
      const UnitFileTotals totals = engine.ConvertUnitFile(*options_.source, item->localPath, item->file, save);
      {
        std::lock_guard lock(mutex_);
        totals_.Add(totals);
        if (totals.failureReports > totals.skippedEntries) {
          if (failed_.empty() || item->index < failed_.begin()->first) firstFailure_ = tralvex::FirstFailure();
          failed_.emplace(item->index, item->localPath + "/" + item->file);
        }
      }
      work_.Done(*item);
      fileConsole.End();
    }
    std::lock_guard lock(mutex_);
    engines_.erase(std::find(engines_.begin(), engines_.end(), &engine));
    --running_;
    idle_.notify_all();
  }

  const RunnerOptions& options_;
  OrderedConsole& console_;
  const FileList* shard_;
  WorkList work_;
  std::vector<std::thread> threads_;
  const StopOnSignal& interrupt_;
  std::mutex mutex_;  // guards totals_, failed_, firstFailure_, engines_ and running_
  std::condition_variable idle_;
  std::vector<ConverterEngine*> engines_;  // the workers' engines while they work
  unsigned running_ = 0;
  UnitFileTotals totals_;
  std::map<std::size_t, std::string> failed_;
  std::optional<FailureSummary> firstFailure_;
  std::set<std::string> met_;  // walk thread only
  std::string startError_;
  bool finished_ = false;
};

}  // namespace

bool UsesWorkers(const RunnerOptions& o) {
  if (!o.source || o.SourceIsScreenText() || (o.jobs == 1 && !o.filesFrom)) return false;
  std::error_code ec;
  return std::filesystem::is_directory(*o.source, ec);
}

unsigned WorkerCount(unsigned jobs) {
  if (jobs > 0) return jobs;
  const unsigned cores = std::thread::hardware_concurrency();
  return cores > 0 ? cores : 1;
}

int CheckCrossFileUse(ConverterEngine& engine) {
  const CrossFileUse use = engine.GetCrossFileUse();
  if (!use.orderBound.empty()) {
    std::cerr << "tralvex: --jobs/--files-from convert each file apart, but the schema relies on "
              << Joined(use.orderBound) << "; convert it with one job\n";
    return kExitUsage;
  }
  if (!use.carriedVariables.empty()) {
    std::cerr << "tralvex: warning: with --jobs/--files-from every file starts from the compiled schema's state; "
                 "these variables may carry a value from one file into the next with one job: "
              << Joined(use.carriedVariables) << "\n";
  }
  if (!use.namedWrites.empty()) {
    std::cerr << "tralvex: warning: with --jobs/--files-from files run at once; a file that "
              << Joined(use.namedWrites) << " writes for two source files may be written in another order\n";
  }
  return kExitOk;
}

WorkerRun ConvertFolderWithWorkers(const RunnerOptions& o, ConverterEngine& engine, OrderedConsole& console,
                                   const StopOnSignal& interrupt, const FileList* shard) {
  WorkerRun run;
  int& status = run.status;
  {
    WorkerPool pool(o, console, shard, interrupt);
    if (pool.Started() == 0) {
      std::cerr << "tralvex: --jobs: no worker thread could be started (" << pool.StartError() << ")\n";
      return {kExitUsage, std::nullopt};
    }
    if (!pool.StartError().empty()) {
      std::cerr << "tralvex: warning: --jobs: " << pool.Started() << " of " << WorkerCount(o.jobs)
                << " worker threads started (" << pool.StartError() << "); converting with " << pool.Started()
                << "\n";
    }
    engine.SetFileDispatcher(&pool);
    engine.Go(*o.source, "", "Y", o.noSave ? "N" : "Y");
    engine.SetFileDispatcher(nullptr);
    // Finish has run unless a failure ended the walk early.
    const UnitFileTotals late = pool.Finish();
    if (engine.FailureReportCount() > 0 || engine.FailedWriteCount() > 0 || late.failureReports > 0 ||
        late.failedWrites > 0)
      status = kExitFailureReported;
    if (!pool.Failed().empty()) {
      std::cerr << "tralvex: a failure report ended the conversion of " << pool.Failed().begin()->second;
      if (pool.Failed().size() > 1) std::cerr << " and of " << pool.Failed().size() - 1 << " other file(s)";
      std::cerr << "\n";
      status = kExitFailureReported;
      run.firstFailure = pool.FirstFailure();
    }
    for (const std::string& path : pool.NotReached()) {
      std::cerr << "tralvex: --files-from: the walk of the folder does not reach " << path << "\n";
      status = kExitFailureReported;
    }
  }
  return run;
}

}  // namespace tralvex::cli
