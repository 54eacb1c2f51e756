// Start-up, the two timers and the end of the program.

#include "workbench/main_form.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QProcess>
#include <QScreen>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "common/file_io.h"
#include "common/paths.h"
#include "tralvex/file_errors.h"
#include "tralvex/schema_check.h"
#include "workbench/app_paths.h"
#include "workbench/byte_text.h"
#include "workbench/dialog_service.h"
#include "workbench/project_files.h"

namespace qelm {

namespace {

// Used as the window title, the message box title and inside start-up messages.
constexpr char kTitle[] = "qelm";

// A steady clock, so exit deadlines and tick gaps are unaffected by changes to the wall clock.
std::int64_t TickCount() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// The last `count` characters of text.
std::string Last(const std::string& text, std::size_t count) {
  // Last("abcdef", 4) gives "cdef"; a text of at most count characters comes back whole.
  return text.size() > count ? text.substr(text.size() - count) : text;
}

}  // namespace

void WorkbenchHost::ProcessEvents() {
  form_.continueToSource();
  QCoreApplication::processEvents();
}

void WorkbenchHost::MessageBox(const std::string& text) {
  // When messageBoxesAllowed is off, the engine's message is dropped without any output.
  if (form_.st_.messageBoxesAllowed) form_.message(text);
}

MainForm::MainForm(const QStringList& commandLine, QWidget* parent)
    : QMainWindow(parent), appFolder_(PrepareApplicationFolder()), commandLine_(commandLine) {
  // Any non-blank argument makes the run unattended: messages then go to stderr and the console
  // instead of boxes.
  for (const QString& word : commandLine_)
    if (!word.trimmed().isEmpty()) unattended_ = true;
  setObjectName(QStringLiteral("MainForm"));
  setWindowTitle(QString::fromLatin1(kTitle));
  createControls();
  createMenus();
  resize(800, 600);
  placeControlsAtDesign();
  // Runs last because it fills the controls and centres the window by its size, which must already
  // exist.
  startUp();
}

MainForm::~MainForm() {
  // The engine goes before the boxes, while its host, this window, is still whole.
  dropEngine();
  // The boxes report focus changes to buffers_ and to this window: they go
  // while both are whole, not later with the window's base.
  delete centralWidget();
}

void MainForm::startUp() {
  try {
    st_.messageBoxesAllowed = true;
    buffers_.sizeLimit = 15000;
    // When Examples is missing, endProgram(1) has already run; the rest of start-up, including
    // Timer2, is skipped.
    if (!examplesFolderPresent()) return;

    // The chained assignment gives all three texts the escape character "^", and the emptied sets
    // mean nothing is escaped at first.
    st_.schema.escapeChar = st_.source.escapeChar = st_.result.escapeChar = "^";
    st_.schema.escapeSet.clear();
    st_.source.escapeSet.clear();
    st_.result.escapeSet.clear();
    st_.currentElement = "CONSOLE";
    console_.boxLimit = 20000;
    console_.flushThreshold = 1000;
    console_.pending.clear();
    console_.onFailure = [this](const tralvex::EngineError& error, const std::string& location) {
      reportException(error, location);
    };
    st_.exitRequested = false;
    st_.stopping = false;
    st_.schemaPath.clear();
    st_.sourcePath.clear();

    st_.examplesFolder = InApplicationFolder(kExamplesName);
    st_.helpFolderName = HelpFolderName();
    st_.helpFile = tralvex::JoinPath(InApplicationFolder(st_.helpFolderName), kAboutHelpFileName);
    st_.consoleFile = InApplicationFolder(kConsoleFileName);
    console_.file = st_.consoleFile;
    // A leftover console file is removed. A failed delete throws kErrPathAccess, which the handler
    // below reports before ending with code 1.
    if (tralvex::PathExists(st_.consoleFile)) {
      const std::string failure = tralvex::DeleteFile(st_.consoleFile);
      if (!failure.empty())
        throw tralvex::EngineError(tralvex::kErrPathAccess, failure + "\r\nwhen deleting `" + st_.consoleFile + "`");
    }

    setHelpText(tralvex::read_f(st_.helpFile));
    if (txtHelp2->document()->isEmpty()) st_.helpFile.clear();

    select_my_favorite_font();
    InitTabs();
    form_CenterOnScreen();
    // The first 100 ms tick runs firstTick, which finishes start-up once the event loop is
    // running.
    Timer2->setInterval(100);
    Timer2->start();
  } catch (...) {
    // Any exception during start-up is reported and ends the program with code 1.
    reportException(tralvex::CaughtError(), "When initializing main form.");
    endProgram(1);
  }
}

// Returns true only when Examples is a folder. Every other path shows a notice, calls
// endProgram(1) and returns false.
bool MainForm::examplesFolderPresent() {
  const std::string examples = InApplicationFolder(kExamplesName);
  if (tralvex::IsFolder(examples)) return true;
  const std::string title = kTitle;
  if (tralvex::PathExists(examples)) {
    message("File \"Examples\" must be a folder,\r\nbut it is a file.\r\n"
            "This folder \"Examples\" must be put in application folder\r\n" +
            appFolder_ + "\r\nafter " + title + " installation. ");
    endProgram(1);
    return false;
  }
  const std::string notice = "Necessary folder \r\n... " + Last(examples, 150) +
                             "\r\nis missed or not yet installed.\r\n";
  const std::string archive = InApplicationFolder(kExamplesArchiveName);
  if (!tralvex::PathExists(archive)) {
    message(notice + "\r\nRestore it in application folder,\r\n" + appFolder_ + ".");
  } else {
    const std::string question = std::string("Extract ") + kExamplesArchiveName + "?\r\n\r\n" + notice + title +
                                 " must be restarted after extraction.";
    // Unattended, the question is only written out and never answered, so nothing is extracted.
    if (unattended_) {
      message(question);
    } else if (Dialogs().question(this, FromBytes(question), QStringLiteral("Extracting ") + kExamplesName,
                                  false) == DialogService::Answer::Yes) {
      // The archive runs as a detached process, and the program still ends below, since a restart
      // is needed after extraction.
      QProcess::startDetached(FromBytes(archive), {});
      message("After following extraction prompts, and completing extraction, restart " + title + ".");
    }
  }
  endProgram(1);
  return false;
}

void MainForm::form_CenterOnScreen() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  const QRect area = screen->geometry();
  // max(1, ...) keeps a window larger than the screen on it; an 800 x 600 window on a 1920 x 1080
  // screen lands at (560, 240).
  move(std::max(1, (area.width() - width()) / 2), std::max(1, (area.height() - height()) / 2));
}

void MainForm::Timer2_Timer() {
  // firstTick can end the program, so ended_ is checked again after it.
  if (ended_) return;
  if (!st_.initialised) firstTick();
  if (ended_) return;
  const std::int64_t now = TickCount();
  // Gaps are measured only while an engine call is on the stack; a lastTick_ of 0 means there was
  // no earlier tick.
  if (runDepth_ > 0 && lastTick_ > 0) longestTickGap_ = std::max(longestTickGap_, now - lastTick_);
  lastTick_ = now;
  gui_ShowProgress();
  if (console_.flushDue()) console_.console_Flush("");
  // An engine call still on the stack (a listing runs outside PROCESSING too)
  // holds the end back until it returns or the deadline passes.
  const bool idle = st_.mode != "PROCESSING" && runDepth_ == 0;
  // The exit waits, retried on every tick, until the engine is idle or the deadline passes. The
  // code is 1 only for an unattended run that failed.
  if (st_.exitRequested && (TickCount() > st_.exitDeadline || idle)) {
    console_.console_Flush("");
    st_.initialised = false;
    dropEngine();
    reportTickGap();
    endProgram(unattended_ && runFailed_ ? 1 : 0);
  }
}

void MainForm::firstTick() {
  try {
    st_.initialised = true;
    st_.commandLineMode = false;
    // The shell has already split the words; blanks inside them stay.
    QStringList words;
    for (const QString& word : commandLine_)
      if (!word.trimmed().isEmpty()) words << word;
    // With no words, a start project is loaded. Preferences are saved only when the project loads.
    if (words.isEmpty() && !startProject_.empty()) {
      st_.projectPath = startProject_;
      // A file that is no project is not remembered either.
      if (project_.load_Project()) project_.save_Preferences();
      compiler_Reset();
      project_.save_Project();
    } else if (words.isEmpty()) {
      project_.load_PreferencesFile();
      project_.load_Project();
      compiler_Reset();
      project_.save_Project();
    } else {
      st_.commandLineMode = true;
      // encodeName gives the local 8-bit form of the name that file calls expect.
      st_.schemaPath = QFile::encodeName(words[0]).toStdString();
      if (words.size() > 1) st_.sourcePath = QFile::encodeName(words[1]).toStdString();
      project_.gui_FixAndDisplayNames();
      // A missing path has already ended the program with code 2.
      if (!commandLinePathsExist(words)) return;
    }
    buffers_.tbb_Load(*txtResult, st_.result.text);
    mode_Set("EDIT", "NOHELP");
    console_.holdUntil(Console::Now());
    // Timer1's handler runs Go, but only in command-line mode.
    Timer1->start();
    UserDontWait();
  } catch (...) {
    reportException(tralvex::CaughtError(), "when continue application form initialization in timer");
    endProgram(1);
  }
}

void MainForm::Timer1_Timer() {
  // Stopped first: the run below lets timer events through.
  Timer1->stop();
  if (st_.commandLineMode) mnuGo_Click();
}

void MainForm::app_StopEngine() {
  st_.stopping = true;
  // An editor at rest stays in Edit; any other run state shows Stopping.
  if (runState_ != RunState::Edit) {
    runState_ = RunState::Stopping;
    gui_ApplyRunState();
  }
  if (engine_) engine_->command_stop();
}

void MainForm::app_RequestExit() {
  st_.exitRequested = true;
  app_StopEngine();
  // After 1000 ms Timer2 ends the program even if the engine call has not returned.
  st_.exitDeadline = TickCount() + 1000;
}

bool MainForm::commandLinePathsExist(const QStringList& words) {
  // At most the first two words are checked, and an empty path is skipped. The first missing path
  // ends the program with code 2.
  for (int i = 0; i < 2 && i < words.size(); ++i) {
    const std::string& path = i == 0 ? st_.schemaPath : st_.sourcePath;
    if (path.empty() || tralvex::PathExists(path)) continue;
    const std::string given = QFile::encodeName(words[i]).toStdString();
    // A relative name counts from the application folder, so its message names that folder.
    const std::string line = IsAbsoluteName(given)
                                 ? path + ": no such file or folder"
                                 : given + ": no such file or folder in " + appFolder_ +
                                       " (a relative name counts from the application folder)";
    std::fprintf(stderr, "qelm: %s\n", line.c_str());
    endProgram(2);
    return false;
  }
  return true;
}

void MainForm::printFailureSummary() {
  if (!runFailed_) return;
  const std::optional<tralvex::FailureSummary> failure = tralvex::FirstFailure();
  std::string line;
  if (failure) {
    line = tralvex::FormatFailureSummary(*failure, failure->file.empty() ? st_.sourcePath : failure->file);
  } else {
    // A failure of the workbench's own, outside the engine's runs.
    const std::string description = st_.lastExceptionDescription;
    // Only the first line of the description is shown: "Bad\r\nwhen X" prints as "Bad".
    line = "exception " + tralvex::EngineError(st_.lastExceptionNumber, description.substr(0, description.find('\r')))
                              .ToString();
  }
  std::fprintf(stderr, "qelm: %s\n", line.c_str());
}

void MainForm::btnEnd_Click() {
  if (gui_ResolveUnsavedEdits({"SCHEMA", "SOURCE", "RESULT"})) app_RequestExit();
}

void MainForm::closeEvent(QCloseEvent* event) {
  // The close is always ignored; the window goes only through app_RequestExit and Timer2's
  // endProgram.
  event->ignore();
  if (!ended_ && gui_ResolveUnsavedEdits({"SCHEMA", "SOURCE", "RESULT"})) app_RequestExit();
}

void MainForm::reportTickGap() const {
  // For the benchmark: how long the window went without a timer tick during runs.
  const QString file = qEnvironmentVariable("QELM_TICK_GAP_FILE");
  if (file.isEmpty()) return;
  // Overwrites the file each time, holding just the largest gap in milliseconds.
  std::ofstream(file.toStdString()) << longestTickGap_ << "\n";
}

void MainForm::endProgram(int code) {
  // Later calls are ignored, so the first exit code wins.
  if (ended_) return;
  ended_ = true;
  exitCode_ = code;
  Timer1->stop();
  Timer2->stop();
  // An installed ender replaces the normal exit.
  if (ender_) {
    ender_(code);
    return;
  }
  // std::_Exit ends the process at once, without destructors or flushing of output streams.
  if (runDepth_ > 0) {
    // The engine did not return in time: nothing above this call may run on.
    std::_Exit(code);
  }
  // Leaves the event loop, so QApplication::exec in main returns this code.
  QCoreApplication::exit(code);
}

void MainForm::dropEngine() {
  // An engine whose call is still on the stack stays; the process ends first.
  if (runDepth_ == 0) releaseEngine();
}

void MainForm::releaseEngine() {
  if (!engine_) return;
  // The engine store outlives its objects: leave no pointer to this window in it.
  engine_->SetHost(nullptr);
  engine_->give_write_method(nullptr, "D");
  engine_.reset();
}

void MainForm::message(const std::string& text) {
  if (!unattended_) {
    Dialogs().message(this, FromBytes(text), QString::fromLatin1(kTitle));
    return;
  }
  // Nobody answers boxes in command-line mode: the run must end by itself.
  std::string line = text.substr(0, kMessageBoxLimit);
  // Line ends become blanks so each message is one stderr line; the console gets the cut text with
  // its line ends.
  for (char& c : line)
    if (c == '\r' || c == '\n') c = ' ';
  std::fprintf(stderr, "qelm: %s\n", line.c_str());
  console_.console_WriteBlock(text.substr(0, kMessageBoxLimit));
}

void MainForm::reportException(const tralvex::EngineError& error, const std::string& location) {
  // Set on every report, so an unattended run then ends with code 1.
  runFailed_ = true;
  st_.lastExceptionNumber = error.number();
  st_.lastExceptionDescription = error.description();
  if (st_.messageBoxesAllowed) {
    // The report adds the current activity to the location.
    const std::string report = tralvex::ExceptionReport(error, "in: " + st_.currentActivity + "\r\n" + location);
    message(report.substr(0, kMessageBoxLimit));
  }
  // A failing console would report itself again from inside the report.
  if (reporting_) return;
  // The flag stops a failing console from reporting itself again from inside this report.
  reporting_ = true;
  z_may_need_ExceptionFinalReport(location);
  reporting_ = false;
}

}  // namespace qelm
