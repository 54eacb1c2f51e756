#pragma once

// MainForm, the one main window of the workbench: it owns the engine and the
// console sink, runs conversions from disk and from the screen, and shows the
// console, the element pages, the listings and the help view. Its members are
// defined in main_form.cpp (start-up, timers, end) and in one
// main_form_<part>.cpp per concern, each saying at its top what it holds.

#include <QFont>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

#include "tralvex/converter_engine.h"
#include "tralvex/engine_error.h"
#include "workbench/console_sink.h"
#include "workbench/project_commands.h"
#include "workbench/text_box_buffer.h"

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTimer;

namespace qelm {

class ProgressBox;

// Where a run stands. Every control's enabled state follows from it, the
// help view and command-line mode (gui_ApplyRunState), and from nothing else.
enum class RunState {
  Edit,       // no run: the project, element and run commands act
  Running,    // a run is under way
  Suspended,  // a run waits for a step or a resume
  Stopping,   // a stop was asked; the run has not returned yet
};

// The workbench state (one instance, on the window).
struct WorkbenchState {
  std::string mode;      // "EDIT" or "PROCESSING"; set on the first Timer2 tick
  std::string subMode;   // "HELP" or "NOHELP"
  std::string currentElement = "CONSOLE";
  std::string projectPath, schemaPath, sourcePath;
  std::string examplesFolder;
  std::string helpFolderName;
  std::string helpFile;
  std::string consoleFile;
  ElementBuffer schema, source, result;  // full texts and escape pairs
  std::string currentActivity;
  std::int32_t lastExceptionNumber = 0;
  std::string lastExceptionDescription;
  bool messageBoxesAllowed = true;
  bool initialised = false;
  bool commandLineMode = false;
  bool stopping = false;
  bool exitRequested = false;
  std::int64_t exitDeadline = 0;  // milliseconds on a steady clock
  bool userMustWait = false;
  bool tabBeingSet = false;
};

// The engine's window services: pending events and message boxes.
class WorkbenchHost : public tralvex::EngineHost {
 public:
  explicit WorkbenchHost(class MainForm& form) : form_(form) {}
  void ProcessEvents() override;
  void MessageBox(const std::string& text) override;

 private:
  MainForm& form_;
};

class MainForm : public QMainWindow, public ProjectHost, public WaitIndicator {
  Q_OBJECT

 public:
  // commandLine: the words after the program name (a schema and a source path).
  explicit MainForm(const QStringList& commandLine, QWidget* parent = nullptr);
  ~MainForm() override;

  WorkbenchState& state() { return st_; }
  tralvex::ConverterEngine* engine() { return engine_.get(); }
  Console& console() { return console_; }
  TextBoxBuffer& buffers() { return buffers_; }
  // True once the program has ended (start-up refused, exit completed); the
  // exit code says how.
  bool programEnded() const { return ended_; }
  int exitCode() const { return exitCode_; }
  // Replaces what ending the program does (tests, screenshots); the default
  // leaves the event loop, or the process when a run is still on the stack.
  void setProgramEnder(std::function<void(int)> ender) { ender_ = std::move(ender); }
  // The first timer tick opens this project file (absolute) as Project
  // "&Open" does, instead of the one in the preferences.
  void openProjectAtStart(const std::string& path) { startProject_ = path; }

  // Run control.
  void compiler_StartIfNone();
  void compiler_Start();
  void compiler_Reset();
  void send_DebugAndSuspendToDll();
  void Go__Ahead(const std::string& entry, const std::string& save);
  void Go__OnScreen(const std::string& which);
  void mode_Set(const std::string& mode, const std::string& subMode);
  RunState runState() const { return runState_; }
  // Enables and disables every control from the run state.
  void gui_ApplyRunState();
  void gui_ShowProgress();
  void app_StopEngine();
  void app_RequestExit();

  // Pages, layout, waiting.
  void InitTabs();
  void gui_SetCurrentElementAndTabTo(const std::string& name);
  void tab_ElementsClick();
  void gui_ResizeControls();
  void UserWaitWarning() override;
  void UserDontWait() override;
  bool userMustWait() const override { return st_.userMustWait; }
  void z_may_need_ExceptionFinalReport(const std::string& location);
  // The tab captions: "*" after a page with unsaved edits, " (partial)" after
  // RESULT when the last run ended with a failure report or a stop.
  void gui_MarkTabs();
  // Asks Save / Discard / Cancel for each named page that holds unsaved
  // edits; false when the user cancelled or a save did not happen. With
  // reloadDiscarded, a discarded SCHEMA or SOURCE page is read from its file again.
  bool gui_ResolveUnsavedEdits(std::initializer_list<const char*> names, bool reloadDiscarded = false);
  // The failure line: hidden when a run starts, shown when it ends with a
  // failure report or a stop.
  void gui_StartRunReport();
  void gui_ShowFailure(const std::string& text);
  // While a run is suspended: the nest top and the event in the control
  // frame, and the current token selected on the SOURCE page when the run
  // converts the text shown there.
  void gui_ShowRunPoint();
  bool resultPartial() const { return resultPartial_; }
  // The help box's text as the bytes of its file (line ends kept).
  void setHelpText(const std::string& bytes);
  std::string helpText() const;

  // Fonts.
  void select_my_favorite_font();
  void set_font_in_all_boxes();
  void select_fonts();
  QFont windowFont() const { return windowFont_; }

  // The element boxes.
  ElementBox& box(const std::string& element);

  // ProjectHost.
  std::string applicationFolder() const override { return appFolder_; }
  std::string projectPath() const override { return st_.projectPath; }
  void setProjectPath(const std::string& path) override { st_.projectPath = path; }
  std::string elementPath(ProjectElement element) const override;
  void setElementPath(ProjectElement element, const std::string& path) override;
  void showElement(ProjectElement element) override { gui_SetCurrentElementAndTabTo(ElementName(element)); }
  std::string elementText(ProjectElement element) const override;
  void loadElement(ProjectElement element, const std::string& text) override;
  void consoleWrite(const std::string& text) override { console_.console_Write(text); }
  void showNames(const NameFields& names) override;
  void elementSaved(ProjectElement element) override;
  void resetCompiler() override { compiler_Reset(); }
  void reportException(const tralvex::EngineError& error, const std::string& location) override;
  QWidget* dialogParent() override { return this; }

 public slots:
  void Timer1_Timer();
  void Timer2_Timer();
  // Menu and button handlers.
  void mnuRunSchema_Click();
  // Schema diagnostics (main_form_check.cpp): "Check Schema" writes them to
  // the console; activating one of those lines shows its place.
  void mnuCheckSchema_Click();
  void console_ActivateLine(const QString& line);
  void mnuRunSource_Click();
  void mnuRunFromScreen_Click();
  void mnuGo_Click();
  void mnuStep_Click();
  // Steps on, without stopping, to the first token of the source.
  void mnuStepIntoSource_Click();
  bool steppingToSource() const { return steppingToSource_; }
  void mnuStop_Click();
  void mnuSuspend_Click();
  void mnuDebug_Click();
  void mnuResetCompiler_Click();
  void mnuRunWithoutReset_Click();
  void mnuControlFrame_Click();
  void mnuClearWarning_Click();
  void mnuClearConsole_Click();
  void mnuViewCompiledSchema_Click();
  void mnuRunTimeHelp_Click();
  void mnuViewCurrentDialog_Click();
  void mnuVewVariable_Click();
  void mnuFont_Click();
  void mnuSubHelp_Click();
  void mnuCloseHelp_Click();
  void mnuSaveHelp_Click();
  void mnuAbout_Click();
  void mnuTextBoxSizeLimit_Click();
  void cmdSetHex_Click();
  void cmdViewInDefaultBrowser_Click();
  void mnuReadMeAndLicense_Click();
  void btnEnd_Click();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  friend class WorkbenchHost;

  // Construction (main_form_controls.cpp).
  void createControls();
  void createMenus();
  QAction* addItem(QMenu* menu, const char* name, const char* caption, void (MainForm::*slot)());
  void placeControlsAtDesign();
  void layoutControlFrame(int frameWidth);
  // Start-up steps (main_form.cpp).
  void startUp();
  bool examplesFolderPresent();
  void firstTick();
  void form_CenterOnScreen();
  void endProgram(int code);
  // Command-line mode: a SCHEMA or SOURCE that does not exist ends the
  // program with status 2 (one line on standard error, naming the folder a
  // relative name was looked for in); false then. words: the names as given.
  bool commandLinePathsExist(const QStringList& words);
  // Command-line mode, after a run that failed: its first failure in one
  // line on standard error, as the runner prints it.
  void printFailureSummary();
  // Writes the longest gap between timer ticks during runs to the file that
  // QELM_TICK_GAP_FILE names (benchmarks).
  void reportTickGap() const;

  // Runs one engine call with the run depth counted: while a call is on the
  // stack the engine is neither replaced nor dropped.
  template <typename Call>
  void runEngine(Call call);
  // Run Schema / Run Source: the SCHEMA or SOURCE page's text run from the
  // screen by the engine as it stands (started when there is none).
  void runPageOnScreen(const std::string& which, const std::string& location);
  // One engine Go, with the failure line shown when it ends with a failure report.
  void runGo(const std::string& entry, const std::string& text, const std::string& fromDisk,
             const std::string& save);
  bool saveEdits(const std::string& name);
  tralvex::ConverterEngine& liveEngine();
  void gui_SetIndicator(bool on, QLabel* label);
  void message(const std::string& text);
  void viewListing(void (tralvex::ConverterEngine::*listing)(), const std::string& location);
  void dropEngine();
  void addSchemaCheck();
  // Unbinds the window's host and console from the engine, then drops it.
  void releaseEngine();
  ElementBox* currentElementBox();
  // Handlers that report their failures with location.
  template <typename Body>
  void handle(const std::string& location, Body body);

  WorkbenchState st_;
  std::string appFolder_;
  QStringList commandLine_;
  std::string startProject_;
  std::unique_ptr<tralvex::ConverterEngine> engine_;
  int runDepth_ = 0;
  RunState runState_ = RunState::Edit;
  WorkbenchHost host_{*this};
  bool ended_ = false;
  int exitCode_ = 0;
  bool reporting_ = false;
  std::function<void(int)> ender_;
  QFont windowFont_;
  LineEnd helpLineEnd_ = LineEnd::CrLf;
  QPointer<QWidget> focusBeforeWait_;
  // Started with file names: no modal window waits for an answer; messages
  // go to standard error and the console.
  bool unattended_ = false;
  bool runFailed_ = false;       // a run of this program ended with a failure report
  bool resultPartial_ = false;   // the last run ended with a failure report or a stop
  bool stoppedByUser_ = false;   // St&op during the current run
  bool runningSource_ = false;   // the engine converts the text of the SOURCE page
  bool sourceRun_ = false;       // the engine converts the source (page, file or folder)
  bool steppingToSource_ = false;  // "Step into SOURCE" runs on to the source's first token
  std::int64_t runPointShown_ = 0;  // token start selected on the SOURCE page; 0 = none yet
  // The current token: its text and type, where the tokenizer started and
  // where it stopped.
  struct RunPoint {
    std::string token, type;
    std::int64_t start = 0, after = 0;
  };
  RunPoint currentRunPoint();
  // Whether the event of `point` is the current engine run's; forgets the
  // earlier run's event once it changed.
  bool freshEvent(const RunPoint& point);
  // From the engine's yields: one more step while "Step into SOURCE" has not
  // reached a token of the source.
  void continueToSource();
  // The token and type the engine reported when the current engine run
  // began: until they change, they are an earlier run's.
  std::optional<std::string> staleEvent_;
  std::int64_t lastTick_ = 0;    // steady milliseconds of the last Timer2 tick
  std::int64_t longestTickGap_ = 0;  // while a run is on the stack

 public:
  // Controls, under the names of the window (also their objectName).
  QTabWidget* tabElements = nullptr;
  QPlainTextEdit* txtConsole = nullptr;
  ElementBox* txtSchema = nullptr;
  ElementBox* txtSource = nullptr;
  ElementBox* txtResult = nullptr;
  QPlainTextEdit* txtHelp2 = nullptr;
  QWidget* picScroll = nullptr;
  QFrame* shpScroll = nullptr;
  QFrame* fraControl = nullptr;
  ProgressBox* picProgress = nullptr;
  QLineEdit* txtLines = nullptr;
  QLineEdit* txtPositionInLine = nullptr;
  QLineEdit* txtGlobalPosition = nullptr;
  QPushButton* cmdSetHex = nullptr;
  QPushButton* cmdViewInDefaultBrowser = nullptr;
  QPushButton* cmdHideControl = nullptr;
  QPushButton* btnEnd = nullptr;
  QLabel* lbllblException = nullptr;
  QPushButton* cmdException = nullptr;
  QLineEdit* txtProjectFile = nullptr;
  QLineEdit* txtUmbrellaPath = nullptr;
  QLineEdit* txtSchemaFile = nullptr;
  QLineEdit* txtSourceFile = nullptr;
  QLabel* lblElements[4] = {};
  QLabel* lblWait = nullptr;
  QLabel* lblEscaped = nullptr;
  QLabel* lblDebug = nullptr;
  QLabel* lblSteps = nullptr;
  QLabel* lblCaret[3] = {};          // "Line", "Column", "Position" over the caret boxes
  QLabel* lblRunPoint = nullptr;     // nest top and event of a suspended run
  QLabel* lblFailure = nullptr;      // the failure line of the last run
  QTimer* Timer1 = nullptr;
  QTimer* Timer2 = nullptr;
  // Menus and the items the modes switch.
  QMenu* mnuProject = nullptr;
  QMenu* mnuSchema = nullptr;
  QMenu* mnuSource = nullptr;
  QMenu* mnuControl = nullptr;
  QMenu* mnuHelp = nullptr;
  QAction* mnuRunFromScreen = nullptr;
  QAction* mnuGo = nullptr;
  QAction* mnuStep = nullptr;
  QAction* mnuStepIntoSource = nullptr;
  QAction* mnuStop = nullptr;
  QAction* mnuFont = nullptr;
  QAction* mnuSuspend = nullptr;
  QAction* mnuDebug = nullptr;
  QAction* mnuResetCompiler = nullptr;
  QAction* mnuRunWithoutReset = nullptr;
  QAction* mnuCloseHelp = nullptr;

 private:
  Console console_;
  putout sink_{console_, [this] { endProgram(1); }};
  TextBoxBuffer buffers_{*this};
  ProjectCommands project_{*this};
};

template <typename Body>
void MainForm::handle(const std::string& location, Body body) {
  try {
    body();
  } catch (...) {
    reportException(tralvex::CaughtError(), location);
  }
}

template <typename Call>
void MainForm::runEngine(Call call) {
  tralvex::ConverterEngine& engine = liveEngine();
  ++runDepth_;
  struct Leave {
    int& depth;
    ~Leave() { --depth; }
  } leave{runDepth_};
  call(engine);
}

}  // namespace qelm
