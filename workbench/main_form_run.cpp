// Run control: the engine's lifetime, runs from disk and from the screen,
// step, suspend, debug and stop, the modes and the progress refresh.

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <set>
#include <utility>

#include "common/file_io.h"
#include "workbench/main_form.h"
#include "workbench/progress_box.h"

namespace qelm {

namespace {

// The menu captions are the record of the wanted suspend and debug states.
QString Head(const QAction* item) { return item->text().left(3).toUpper(); }

// An entry of one or two characters may be a bare drive or root: never run.
std::string path_RootWarning(const std::string& entry) {
  if (entry.size() > 2) return {};
  return "File/folder \r\n" + entry + "\r\nmay be a root ... and will not be proceessed ... ";
}

}  // namespace

tralvex::ConverterEngine& MainForm::liveEngine() {
  // The engine is always started before a run; its absence is the caller's fault.
  if (!engine_) throw tralvex::EngineError(tralvex::kErrObjectNotSet);
  return *engine_;
}

void MainForm::compiler_Start() {
  console_.console_WriteLine("Resetting compiler ... ");
  engine_ = std::make_unique<tralvex::ConverterEngine>();
  engine_->SetHost(&host_);
  engine_->give_write_method(&sink_, "D");
}

void MainForm::compiler_Reset() {
  if (runDepth_ > 0)
    throw tralvex::EngineError(tralvex::kErrInvalidCall).WithContext("The engine is running.");
  releaseEngine();
  compiler_Start();
}

void MainForm::compiler_StartIfNone() {
  if (!engine_) compiler_Start();
}

void MainForm::send_DebugAndSuspendToDll() {
  if (engine_) {
    engine_->Suspend_State(Head(mnuSuspend) == "R&E");
    if (Head(mnuDebug) == "STO") engine_->SetDebugOn();
    else engine_->SetDebugOff();
  }
  gui_ShowProgress();
}

void MainForm::runGo(const std::string& entry, const std::string& text, const std::string& fromDisk,
                     const std::string& save) {
  runEngine([&](tralvex::ConverterEngine& engine) {
    const std::int32_t failures = engine.FailureReportCount();
    const tralvex::EngineError saved = engine.SavedError();
    staleEvent_ = engine.GetVariableByName("token") + "." + engine.GetVariableByName("type");
    engine.Go(entry, text, fromDisk, save);
    if (engine.FailureReportCount() > failures) {
      const tralvex::EngineError now = engine.SavedError();
      // A failure turned into an "exc" event leaves no saved error behind.
      const bool fresh = now.number() != saved.number() || now.description() != saved.description();
      const std::string description = fresh ? now.description().substr(0, now.description().find('\r'))
                                            : "an event was not recognised or not answered";
      gui_ShowFailure("Failure " + std::to_string(fresh ? now.number() : tralvex::kErrToEvent) + ": " + description);
    } else if (stoppedByUser_) {
      gui_ShowFailure("Stopped by the user");
    }
  });
}

void MainForm::mnuGo_Click() {
  handle("In menu Go.", [this] {
    // Go reads the files: edits on the pages are saved first, or put back.
    if (!gui_ResolveUnsavedEdits({"SCHEMA", "SOURCE", "RESULT"}, true)) return;
    gui_StartRunReport();
    mode_Set("PROCESSING", "");
    compiler_Reset();
    send_DebugAndSuspendToDll();
    Go__Ahead(st_.schemaPath, st_.sourcePath.empty() ? "Y" : "N");
    Go__Ahead(st_.sourcePath, "Y");
    mode_Set("EDIT", "");
    if (st_.commandLineMode) {
      printFailureSummary();
      app_RequestExit();
    }
  });
}

void MainForm::Go__Ahead(const std::string& entry, const std::string& save) {
  handle("in \"go\" command ... ", [&] {
    if (st_.stopping || entry.empty()) return;
    const std::string warning = path_RootWarning(entry);
    if (!warning.empty()) {
      message(warning);
      return;
    }
    mode_Set("PROCESSING", "");
    const std::string path = entry;  // events during the run may change the state
    sourceRun_ = path == st_.sourcePath;
    runningSource_ = sourceRun_ && !tralvex::IsFolder(path);
    runGo(path, "", "Y", save);
    runningSource_ = sourceRun_ = false;
    std::string result = liveEngine().GetResultText();
    if (result.empty()) console_.console_WriteLine("Last text result is empty ... ");
    buffers_.tbb_Load(*txtResult, std::move(result));
    gui_SetCurrentElementAndTabTo("RESULT");
    st_.currentActivity = "project-unit terminated ...";
    console_.console_WriteLine(st_.currentActivity);
  });
}

void MainForm::Go__OnScreen(const std::string& which) {
  if (st_.stopping) return;
  st_.currentActivity = "Starting " + which + " compilation ... ";
  console_.console_WriteBlock(st_.currentActivity);
  const bool schema = which == "SCHEMA";
  ElementBox& box = schema ? *txtSchema : *txtSource;
  buffers_.tbb_Sync(box, kAroundCaret, true);
  if (schema) {
    gui_SetCurrentElementAndTabTo("SCHEMA");
    if (st_.schema.text.empty()) {
      st_.currentActivity = "Empty " + which + " text. Compilation terminated ... ";
      console_.console_WriteBlock(st_.currentActivity);
      return;
    }
  }
  gui_SetCurrentElementAndTabTo("CONSOLE");
  // Copies: the boxes stay editable while the engine runs.
  const std::string path = schema ? st_.schemaPath : st_.sourcePath;
  const std::string text = box.element().text;
  runningSource_ = sourceRun_ = !schema;
  runGo(path, text, "N", "N");
  runningSource_ = sourceRun_ = false;
  std::string result = liveEngine().GetResultText();
  st_.currentActivity = which + " compilation terminated ... ";
  console_.console_WriteBlock(st_.currentActivity);
  buffers_.tbb_Load(*txtResult, std::move(result));
  gui_SetCurrentElementAndTabTo("RESULT");
}

void MainForm::runPageOnScreen(const std::string& which, const std::string& location) {
  handle(location, [this, &which] {
    if (!gui_ResolveUnsavedEdits({"RESULT"})) return;
    gui_StartRunReport();
    mode_Set("PROCESSING", "");
    compiler_StartIfNone();
    send_DebugAndSuspendToDll();
    Go__OnScreen(which);
    mode_Set("EDIT", "");
  });
}

void MainForm::mnuRunSchema_Click() { runPageOnScreen("SCHEMA", "In Run Schema."); }

void MainForm::mnuRunSource_Click() { runPageOnScreen("SOURCE", "In menu Run Source."); }

void MainForm::mnuRunWithoutReset_Click() {
  handle("In menu Run Without Reset.", [this] {
    if (!gui_ResolveUnsavedEdits({"RESULT"})) return;
    gui_StartRunReport();
    mode_Set("PROCESSING", "");
    compiler_StartIfNone();
    Go__OnScreen("SCHEMA");
    mode_Set("PROCESSING", "");
    Go__OnScreen("SOURCE");
    mode_Set("EDIT", "");
  });
}

void MainForm::mnuRunFromScreen_Click() {
  handle("In menu Run.", [this] {
    if (!gui_ResolveUnsavedEdits({"RESULT"})) return;
    compiler_Reset();
    send_DebugAndSuspendToDll();
    mnuRunWithoutReset_Click();
  });
}

void MainForm::mnuResetCompiler_Click() {
  handle("In menu Reset Compiler.", [this] { compiler_Reset(); });
}

void MainForm::mnuSuspend_Click() {
  handle("In menu Suspend.", [this] {
    mnuSuspend->setText(Head(mnuSuspend) == "R&E" ? QStringLiteral("&Suspend") : QStringLiteral("R&esume"));
    send_DebugAndSuspendToDll();
  });
}

void MainForm::mnuDebug_Click() {
  handle("In menu Debug.", [this] {
    mnuDebug->setText(Head(mnuDebug) == "&DE" ? QStringLiteral("Stop &Debug") : QStringLiteral("&Debug"));
    send_DebugAndSuspendToDll();
  });
}

void MainForm::mnuStep_Click() {
  handle("In menu Step.", [this] {
    if (engine_) engine_->AllowToDoStep();
  });
}

void MainForm::mnuStepIntoSource_Click() {
  handle("In menu Step into SOURCE.", [this] {
    steppingToSource_ = true;
    continueToSource();
  });
}

void MainForm::continueToSource() {
  if (!steppingToSource_) return;
  if (!engine_ || runDepth_ == 0 || runState_ != RunState::Suspended) {
    steppingToSource_ = false;
    return;
  }
  const RunPoint point = currentRunPoint();
  const bool fresh = freshEvent(point);
  // The tokenizer clears the token before it reads the next one, and lets
  // window events run while it reads a long one: the engine is between two
  // steps then. A step granted there would be taken at the next gate, also
  // when that gate is the source's first token, so nothing is decided.
  if (fresh && point.type.empty()) return;
  // Run events (bot, bop, ...) come before and after a text; eot ends it.
  static const std::set<std::string> kRunEvents = {"bot", "bop", "eop", "bof", "eof"};
  if (sourceRun_ && fresh && (point.type == "eot" || (point.after > point.start && !kRunEvents.contains(point.type)))) {
    steppingToSource_ = false;
    return;
  }
  engine_->AllowToDoStep();
}

void MainForm::mnuStop_Click() {
  handle("In menu Stop.", [this] {
    st_.commandLineMode = false;
    stoppedByUser_ = true;
    app_StopEngine();
  });
}

void MainForm::gui_ShowProgress() {
  if (!engine_) {
    picProgress->hideProgress();
    return;
  }
  std::int32_t size = 0;
  std::string fileName;
  const std::int32_t pos = engine_->GetProgress(size, fileName);
  // The engine calls its job done however the run ended: beside the failure
  // line the box says how it ended instead.
  if (runDepth_ == 0 && resultPartial_) fileName = stoppedByUser_ ? "Vantor was stopped." : "Vantor failed.";
  picProgress->showProgress(pos, size, fileName);
  const bool suspended = engine_->IsSuspended();
  if (runState_ == RunState::Running && suspended) runState_ = RunState::Suspended;
  if (runState_ == RunState::Suspended && !suspended) runState_ = RunState::Running;
  gui_ApplyRunState();
  mnuSuspend->setText(suspended ? QStringLiteral("R&esume") : QStringLiteral("&Suspend"));
  gui_SetIndicator(suspended, lblSteps);
  const bool debug = engine_->IsDebugOn();
  mnuDebug->setText(debug ? QStringLiteral("Stop &Debug") : QStringLiteral("&Debug"));
  gui_SetIndicator(debug, lblDebug);
  // Runs inside the engine's yield: nothing may fail through it.
  handle("When showing the current token.", [this] { gui_ShowRunPoint(); });
}

void MainForm::gui_SetIndicator(bool on, QLabel* label) {
  QPalette colours = label->palette();
  const QPalette system = QApplication::palette();
  colours.setColor(QPalette::Window, on ? QColor(0, 255, 255) : system.color(QPalette::Button));
  colours.setColor(QPalette::WindowText, on ? QColor(0, 0, 255) : system.color(QPalette::ButtonText));
  label->setPalette(colours);
  label->setVisible(on);
}

void MainForm::mode_Set(const std::string& mode, const std::string& subMode) {
  if (!mode.empty()) st_.mode = mode;
  if (!subMode.empty()) st_.subMode = subMode;
  if (st_.mode == "EDIT") {
    st_.stopping = false;
    steppingToSource_ = false;
    runState_ = RunState::Edit;
  } else if (st_.mode == "PROCESSING") {
    if (runState_ == RunState::Edit) runState_ = RunState::Running;
    gui_SetCurrentElementAndTabTo("CONSOLE");
  }
  if (st_.subMode == "HELP") {
    txtHelp2->show();
    txtHelp2->raise();
    txtHelp2->setFocus();
  } else {
    txtHelp2->hide();
  }
  if (st_.commandLineMode) gui_SetCurrentElementAndTabTo("CONSOLE");
  gui_ApplyRunState();
}

}  // namespace qelm
