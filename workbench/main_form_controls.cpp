// The window's controls and menus, created under the names and captions the
// rest of the workbench refers to.

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include "workbench/main_form.h"
#include "workbench/byte_text.h"
#include "workbench/progress_box.h"
#include "workbench/schema_highlighter.h"

namespace qelm {

namespace {

// Sets the object name from a Latin-1 C string and returns the same pointer with its own type, so
// a control can be created, named and stored in one expression without a cast.
template <typename W>
W* Named(W* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

// The control frame's path and caret boxes only display values, so they are made read-only.
QLineEdit* Field(QWidget* parent, const char* name) {
  auto* field = Named(new QLineEdit(parent), name);
  field->setReadOnly(true);
  return field;
}

// With auto-fill on, the label's palette background fills its whole area instead of the frame
// showing through it.
QLabel* Label(QWidget* parent, const char* name, const char* caption) {
  auto* label = Named(new QLabel(QString::fromLatin1(caption), parent), name);
  label->setAutoFillBackground(true);
  return label;
}

// Separators are named too, so they can be found by object name like the items around them.
void Separator(QMenu* menu, const char* name) { menu->addSeparator()->setObjectName(QString::fromLatin1(name)); }

}  // namespace

void MainForm::createControls() {
  auto* central = new QWidget(this);
  central->setObjectName(QStringLiteral("MainForm_client"));
  setCentralWidget(central);

  // Four empty pages: the tab strip only selects; the boxes lie over it.
  tabElements = Named(new QTabWidget(central), "tabElements");
  // The pages' captions are left empty here; the pages themselves never hold the text boxes, which
  // are children of the central widget.
  for (int i = 0; i < 4; ++i) tabElements->addTab(new QWidget(tabElements), QString());

  txtConsole = Named(new QPlainTextEdit(central), "txtConsole");
  // Console lines are not wrapped, so one long line stays one line and scrolls sideways.
  txtConsole->setLineWrapMode(QPlainTextEdit::NoWrap);
  // Each element box is bound to its ElementBuffer in st_, which holds the full text; the buffer
  // and the box share that state.
  txtSchema = Named(new ElementBox(buffers_, st_.schema, central), "txtSchema");
  txtSource = Named(new ElementBox(buffers_, st_.source, central), "txtSource");
  txtResult = Named(new ElementBox(buffers_, st_.result, central), "txtResult");
  // The highlighter colours the SCHEMA box's document; the lambda below keeps only a raw pointer
  // to it.
  auto* colours = new SchemaHighlighter(txtSchema->document());
  // A window of a long schema starts in the state the text before it leaves.
  txtSchema->beforeNewWindow = [this, colours](Pos start) {
    // The highlighter gets the whole schema text and the window's start, so its colouring of the
    // shown part begins in the state that the text before the window leaves.
    colours->setWindow(st_.schema.text, start);
  };
  txtHelp2 = Named(new QPlainTextEdit(central), "txtHelp2");
  // The help box starts hidden, and its events go through MainForm::eventFilter first.
  txtHelp2->hide();
  txtHelp2->installEventFilter(this);

  picScroll = Named(new QFrame(central), "picScroll");
  static_cast<QFrame*>(picScroll)->setFrameShape(QFrame::Box);
  // shpScroll is a child of picScroll, so it moves and hides with it; both are handed to the
  // text-box buffer below.
  shpScroll = Named(new QFrame(picScroll), "shpScroll");
  shpScroll->setAutoFillBackground(true);
  shpScroll->setPalette(QPalette(QColor(0, 0, 128)));
  picScroll->hide();

  fraControl = Named(new QFrame(central), "fraControl");
  fraControl->setFrameShape(QFrame::StyledPanel);
  picProgress = Named(new ProgressBox(fraControl), "picProgress");
  txtLines = Field(fraControl, "txtLines");
  txtPositionInLine = Field(fraControl, "txtPositionInLine");
  txtGlobalPosition = Field(fraControl, "txtGlobalPosition");
  cmdSetHex = Named(new QPushButton(QStringLiteral("hex"), fraControl), "cmdSetHex");
  cmdViewInDefaultBrowser =
      Named(new QPushButton(QStringLiteral("View in Default Browser"), fraControl), "cmdViewInDefaultBrowser");
  cmdHideControl = Named(new QPushButton(QStringLiteral("Control Frame"), fraControl), "cmdHideControl");
  btnEnd = Named(new QPushButton(QStringLiteral("&End"), fraControl), "btnEnd");
  lbllblException = Label(fraControl, "lbllblException", " exception");
  cmdException = Named(new QPushButton(QStringLiteral("Clear "), fraControl), "cmdException");
  // The exception label and its Clear button start hidden.
  lbllblException->hide();
  cmdException->hide();
  txtProjectFile = Field(fraControl, "txtProjectFile");
  txtUmbrellaPath = Field(fraControl, "txtUmbrellaPath");
  txtSchemaFile = Field(fraControl, "txtSchemaFile");
  txtSourceFile = Field(fraControl, "txtSourceFile");
  const char* captions[4] = {"Project:", "Umbrella:", "Schema:", "Source:"};
  for (int i = 0; i < 4; ++i) {
    // All four labels share the object name "lblElements"; the "index" property tells them apart,
    // as it does for lblCaret.
    lblElements[i] = Label(fraControl, "lblElements", captions[i]);
    lblElements[i]->setProperty("index", i);
  }
  lblWait = Label(fraControl, "lblWait", ":");
  lblEscaped = Label(fraControl, "lblEscaped", "");
  lblEscaped->hide();
  lblDebug = Label(fraControl, "lblDebug", "Debug");
  lblSteps = Label(fraControl, "lblSteps", "Step");
  for (QLabel* indicator : {lblDebug, lblSteps}) {
    indicator->setAlignment(Qt::AlignCenter);
    // Debug and Step start in the off state.
    gui_SetIndicator(false, indicator);
  }
  const char* caretCaptions[3] = {"Line", "Column", "Position"};
  for (int i = 0; i < 3; ++i) {
    lblCaret[i] = Named(new QLabel(QString::fromLatin1(caretCaptions[i]), fraControl), "lblCaret");
    lblCaret[i]->setProperty("index", i);
  }
  lblRunPoint = Named(new QLabel(fraControl), "lblRunPoint");
  lblFailure = Named(new QLabel(fraControl), "lblFailure");
  // Red on pale red, bold: it must read as an error at a glance.
  lblFailure->setStyleSheet(QStringLiteral("QLabel { color: #b40000; background: #ffe4e4; font-weight: bold; }"));
  lblFailure->hide();

  // The buffer keeps these pointers and shows the caret place, scroll mark, escape state and wait
  // state through them, so this assignment must come after every one of them is created.
  buffers_.display = {txtLines, txtPositionInLine, txtGlobalPosition, picScroll, shpScroll,
                      lblEscaped, cmdSetHex, lblWait};
  for (int i = 0; i < 3; ++i) buffers_.display.captions[i] = lblCaret[i];
  console_.setBox(txtConsole);

  Timer1 = Named(new QTimer(this), "Timer1");
  // Timer1 ticks every 200 ms once started. Timer2 keeps QTimer's default interval of 0, so once
  // started it fires whenever the event loop has nothing else to do. Neither timer is started
  // here.
  Timer1->setInterval(200);
  Timer2 = Named(new QTimer(this), "Timer2");

  // The new index is ignored; tab_ElementsClick reads the current tab itself.
  connect(tabElements, &QTabWidget::currentChanged, this, [this] { tab_ElementsClick(); });
  for (ElementBox* page : {txtSchema, txtSource, txtResult})
    connect(page, &ElementBox::editedChanged, this, &MainForm::gui_MarkTabs);
  connect(Timer1, &QTimer::timeout, this, &MainForm::Timer1_Timer);
  connect(Timer2, &QTimer::timeout, this, &MainForm::Timer2_Timer);
  connect(cmdSetHex, &QPushButton::clicked, this, &MainForm::cmdSetHex_Click);
  connect(cmdViewInDefaultBrowser, &QPushButton::clicked, this, &MainForm::cmdViewInDefaultBrowser_Click);
  // The Control Frame button and the Clear button share the handlers of their menu items.
  connect(cmdHideControl, &QPushButton::clicked, this, &MainForm::mnuControlFrame_Click);
  connect(cmdException, &QPushButton::clicked, this, &MainForm::mnuClearWarning_Click);
  connect(btnEnd, &QPushButton::clicked, this, &MainForm::btnEnd_Click);
}

QAction* MainForm::addItem(QMenu* menu, const char* name, const char* caption, void (MainForm::*slot)()) {
  // With no menu, the action goes straight onto the menu bar as a top-level command. Examples are
  // Run, Go, Step, Stop and Font.
  QAction* action = menu != nullptr ? menu->addAction(QString::fromLatin1(caption))
                                    : menuBar()->addAction(QString::fromLatin1(caption));
  action->setObjectName(QString::fromLatin1(name));
  // Only member functions of MainForm that take no arguments fit here; project commands go through
  // the item lambda in createMenus instead.
  connect(action, &QAction::triggered, this, slot);
  return action;
}

void MainForm::createMenus() {
  QMenuBar* bar = menuBar();
  auto menu = [&](const char* name, const char* caption) {
    return Named(bar->addMenu(QString::fromLatin1(caption)), name);
  };
  // The project and element commands are ProjectCommands' (wired by lambdas).
  auto item = [&](QMenu* m, const char* name, const char* caption, auto command) {
    QAction* action = m->addAction(QString::fromLatin1(caption));
    action->setObjectName(QString::fromLatin1(name));
    connect(action, &QAction::triggered, this, command);
    return action;
  };
  // Local copies, so the lambdas below can capture them by value.
  const auto schema = ProjectElement::Schema;
  const auto source = ProjectElement::Source;

  mnuProject = menu("mnuProject", "&Project");
  // What replaces a page's text asks about its unsaved edits first.
  auto unsaved = [this](std::initializer_list<const char*> names) { return gui_ResolveUnsavedEdits(names); };
  item(mnuProject, "mnuNewProject", "&New", [=, this] {
    // A new or opened project replaces both SCHEMA and SOURCE, so both pages are asked about.
    if (unsaved({"SCHEMA", "SOURCE"})) project_.mnuNewProject();
  });
  item(mnuProject, "mnuOpenProject", "&Open", [=, this] {
    if (unsaved({"SCHEMA", "SOURCE"})) project_.mnuOpenProject();
  });
  // Without Project and the Save items replace no page text, so they ask nothing first.
  item(mnuProject, "mnuWithoutProject", "&Without Project", [this] { project_.mnuWithoutProject(); });
  Separator(mnuProject, "mnuDividor");
  item(mnuProject, "mnuSaveProject", "&Save", [this] { project_.mnuSaveProject(); });
  item(mnuProject, "mnuProjectSaveAs", "Save &As", [this] { project_.mnuProjectSaveAs(); });
  item(mnuProject, "mnuSaveFullProject", "Save A&ll", [this] { project_.mnuSaveFullProject(); });
  Separator(mnuProject, "mnuSeparator2");
  addItem(mnuProject, "mnuTextBoxSizeLimit", "Text Box Size Limit", &MainForm::mnuTextBoxSizeLimit_Click);

  mnuSchema = menu("mnuSchema", "&Schema");
  item(mnuSchema, "mnuNewSchema", "&New", [=, this] {
    // Element commands ask only about the page they replace.
    if (unsaved({"SCHEMA"})) project_.mnuNewElement(schema);
  });
  item(mnuSchema, "mnuOpenSchema", "&Open", [=, this] {
    if (unsaved({"SCHEMA"})) project_.mnuOpenElement(schema);
  });
  addItem(mnuSchema, "mnuRunSchema", "&Run", &MainForm::mnuRunSchema_Click);
  Separator(mnuSchema, "mnuDividor2");
  item(mnuSchema, "mnuSaveSchema", "&Save", [=, this] { project_.mnuSaveElement(schema); });
  item(mnuSchema, "mnuSchemaSaveAs", "Save &As", [=, this] { project_.mnuElementSaveAs(schema); });
  item(mnuSchema, "mnuExcludeSchema", "&Exclude", [=, this] {
    if (unsaved({"SCHEMA"})) project_.mnuExcludeElement(schema);
  });
  // Appends Check Schema after Exclude, and makes activated console lines show their place in the
  // schema.
  addSchemaCheck();

  mnuSource = menu("mnuSource", "So&urce");
  item(mnuSource, "mnuNewSource", "&New", [=, this] {
    if (unsaved({"SOURCE"})) project_.mnuNewElement(source);
  });
  item(mnuSource, "mnuOpenSource", "&Open", [=, this] {
    if (unsaved({"SOURCE"})) project_.mnuOpenElement(source);
  });
  addItem(mnuSource, "mnuRunSource", "&Run", &MainForm::mnuRunSource_Click);
  Separator(mnuSource, "mnuDividor3");
  item(mnuSource, "mnuSaveSource", "&Save", [=, this] { project_.mnuSaveElement(source); });
  item(mnuSource, "mnuSourceSaveAs", "Save &As", [=, this] { project_.mnuElementSaveAs(source); });
  item(mnuSource, "mnuExcludeSource", "&Exclude", [=, this] {
    if (unsaved({"SOURCE"})) project_.mnuExcludeElement(source);
  });

  // The top-level run commands are kept in members because the run state enables and disables
  // them.
  mnuRunFromScreen = addItem(nullptr, "mnuRunFromScreen", "&Run", &MainForm::mnuRunFromScreen_Click);
  mnuGo = addItem(nullptr, "mnuGo", "&Go", &MainForm::mnuGo_Click);
  mnuStep = addItem(nullptr, "mnuStep", "S&tep", &MainForm::mnuStep_Click);
  mnuStepIntoSource =
      addItem(nullptr, "mnuStepIntoSource", "Step &into SOURCE", &MainForm::mnuStepIntoSource_Click);
  mnuStop = addItem(nullptr, "mnuStop", "St&op", &MainForm::mnuStop_Click);

  mnuControl = menu("mnuControl", "&Control");
  mnuSuspend = addItem(mnuControl, "mnuSuspend", "&Suspend", &MainForm::mnuSuspend_Click);
  mnuDebug = addItem(mnuControl, "mnuDebug", "&Debug", &MainForm::mnuDebug_Click);
  mnuResetCompiler = addItem(mnuControl, "mnuResetCompiler", "&Reset Compiler", &MainForm::mnuResetCompiler_Click);
  mnuRunWithoutReset =
      addItem(mnuControl, "mnuRunWithoutReset", "R&un without Reset", &MainForm::mnuRunWithoutReset_Click);
  addItem(mnuControl, "mnuControlFrame", "Control &Frame", &MainForm::mnuControlFrame_Click);
  addItem(mnuControl, "mnuClearWarning", "&Clear Warning", &MainForm::mnuClearWarning_Click);
  addItem(mnuControl, "mnuClearConsole", "Clear C&onsole", &MainForm::mnuClearConsole_Click);
  Separator(mnuControl, "mnuDividor4");
  addItem(mnuControl, "mnuViewCompiledSchema", "&View Compiled Schema", &MainForm::mnuViewCompiledSchema_Click);
  addItem(mnuControl, "mnuRunTimeHelp", "View Compiler State and Run-Time Help", &MainForm::mnuRunTimeHelp_Click);
  addItem(mnuControl, "mnuViewCurrentDialog", "View Current Dialog", &MainForm::mnuViewCurrentDialog_Click);
  addItem(mnuControl, "mnuVewVariable", "Vie&w Variable", &MainForm::mnuVewVariable_Click);
  Separator(mnuControl, "mnuViewGroup");
  // Kept for its place in the menu; it has never done anything.
  QAction* wrap = mnuControl->addAction(QStringLiteral("(Un)Wrap To Window"));
  wrap->setObjectName(QStringLiteral("mnuWrapToWindow"));
  wrap->setEnabled(false);

  mnuFont = addItem(nullptr, "mnuFont", "&Font", &MainForm::mnuFont_Click);

  mnuHelp = menu("mnuHelp", "&Help");
  addItem(mnuHelp, "mnuReadMeAndLicense", "Read&Me", &MainForm::mnuReadMeAndLicense_Click);
  addItem(mnuHelp, "mnuSubHelp", "&Help", &MainForm::mnuSubHelp_Click);
  mnuCloseHelp = addItem(mnuHelp, "mnuCloseHelp", "&Close Help", &MainForm::mnuCloseHelp_Click);
  addItem(mnuHelp, "mnuSaveHelp", "&Save Help Text", &MainForm::mnuSaveHelp_Click);
  addItem(mnuHelp, "mnuAbout", "&About", &MainForm::mnuAbout_Click);
  Separator(mnuHelp, "mnuDividor5");
  // Called last, once every item and control exists, so the menus start in the state that
  // runState_ (Edit at construction) requires.
  gui_ApplyRunState();
}

}  // namespace qelm
