// Pages and tabs, the listing and view commands, the help view, the waiting
// indicator, the control frame with its exception indicator, and About.

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include "common/file_io.h"
#include "common/paths.h"
#include "tralvex/file_errors.h"
#include "workbench/app_paths.h"
#include "workbench/byte_text.h"
#include "workbench/dialog_service.h"
#include "workbench/file_dialogs.h"
#include "workbench/main_form.h"

namespace qelm {

namespace {

// The order matches the tab indices; PageIndex returns a name's position here, or -1 for any other
// name.
constexpr const char* kPages[4] = {"CONSOLE", "SCHEMA", "SOURCE", "RESULT"};

int PageIndex(const std::string& name) {
  for (int i = 0; i < 4; ++i)
    if (name == kPages[i]) return i;
  return -1;
}

}  // namespace

void MainForm::InitTabs() {
  for (int i = 0; i < 4; ++i) tabElements->setTabText(i, QString::fromLatin1(kPages[i]));
}

// Any name but SCHEMA or SOURCE, CONSOLE included, yields the result box, so callers screen out
// CONSOLE first.
ElementBox& MainForm::box(const std::string& element) {
  if (element == "SCHEMA") return *txtSchema;
  if (element == "SOURCE") return *txtSource;
  return *txtResult;
}

ElementBox* MainForm::currentElementBox() {
  return st_.currentElement == "CONSOLE" ? nullptr : &box(st_.currentElement);
}

void MainForm::gui_SetCurrentElementAndTabTo(const std::string& name) {
  st_.currentElement = name;
  if (name == "CONSOLE") {
    txtConsole->raise();
    txtConsole->setFocus();
    // The console has no caret, hex or scroll display, so those controls are hidden while it is
    // shown.
    for (QWidget* w : std::initializer_list<QWidget*>{cmdSetHex, lblWait, picScroll, txtLines, txtPositionInLine,
                                                      txtGlobalPosition, lblCaret[0], lblCaret[1], lblCaret[2]})
      w->hide();
  } else if (PageIndex(name) > 0) {
    // An index above 0 picks SCHEMA, SOURCE or RESULT; the box is synced around its caret before
    // it is raised.
    ElementBox& element = box(name);
    buffers_.tbb_Sync(element, kAroundCaret, true);
    element.raise();
    // Focus is given only once initialisation is done.
    if (st_.initialised) element.setFocus();
    cmdSetHex->setEnabled(true);
  }
  // setCurrentIndex fires tab_ElementsClick, which returns at once while this flag is set, so it
  // cannot call back in; a name outside kPages is stored but changes no tab.
  st_.tabBeingSet = true;
  if (PageIndex(name) >= 0) tabElements->setCurrentIndex(PageIndex(name));
  st_.tabBeingSet = false;
}

void MainForm::tab_ElementsClick() {
  if (st_.tabBeingSet) return;
  handle("In Tab Element Click.",
         [this] { gui_SetCurrentElementAndTabTo(kPages[std::clamp(tabElements->currentIndex(), 0, 3)]); });
}

// Takes the engine's listing method as a member pointer; the console is shown first so the output
// is seen, and nothing prints without an engine.
void MainForm::viewListing(void (tralvex::ConverterEngine::*listing)(), const std::string& location) {
  handle(location, [&] {
    gui_SetCurrentElementAndTabTo("CONSOLE");
    if (engine_) runEngine([&](tralvex::ConverterEngine& engine) { (engine.*listing)(); });
  });
}

void MainForm::mnuViewCompiledSchema_Click() {
  viewListing(&tralvex::ConverterEngine::PrintCompiledSchema, "In menu View Compiled Schema.");
}

void MainForm::mnuRunTimeHelp_Click() {
  viewListing(&tralvex::ConverterEngine::PrintRunTimeHelp, "In menu Run-Time Help.");
}

void MainForm::mnuViewCurrentDialog_Click() {
  handle("In menu View Current Dialog.", [this] {
    gui_SetCurrentElementAndTabTo("CONSOLE");
    if (engine_) runEngine([](tralvex::ConverterEngine& engine) { engine.Print_Current_Dialog(); });
  });
}

void MainForm::mnuVewVariable_Click() {
  handle("In menu View Variable.", [this] {
    QString answer;
    // A cancelled dialog or a blank name ends the command silently; only a missing engine is
    // reported.
    if (!Dialogs().input(this, QStringLiteral("Enter Variable Name Please: "), QStringLiteral("Get Variable"),
                         answer))
      return;
    const std::string name = ToBytes(answer.trimmed());
    if (name.empty()) return;
    if (!engine_) {
      message("Vantor is out of service.");
      return;
    }
    const std::string value = engine_->GetVariableByName(name);
    // The value goes to the console between a header line and an end block, and the console is
    // shown afterwards.
    console_.console_Write("\r\nVARIABLE \"" + name + "\" = " + value);
    console_.console_WriteBlock("END OF VARIABLE \"" + name + "\"");
    gui_SetCurrentElementAndTabTo("CONSOLE");
  });
}

void MainForm::mnuSubHelp_Click() {
  handle("In menu Help.", [this] {
    const std::string folder = tralvex::JoinPath(appFolder_, st_.helpFolderName);
    // Existence and folder type are checked separately so each failure gets its own message.
    if (!tralvex::PathExists(folder)) {
      message("Folder \r\n" + folder + "\r\nwhere help files must reside does not exists.");
      return;
    }
    if (!tralvex::IsFolder(folder)) {
      message("File \r\n" + folder + "\r\nwhere help files must reside is not a folder.");
      return;
    }
    // Browsing starts from the last help file, or from the about file in the help folder when none
    // has been chosen yet.
    const std::string start =
        st_.helpFile.empty() ? tralvex::JoinPath(folder, kAboutHelpFileName) : st_.helpFile;
    const std::string chosen = dlg_SelectFileToOpen(start, kHelpFilter, this);
    if (chosen.empty()) return;
    st_.helpFile = chosen;
    setHelpText(tralvex::read_f(chosen));
    // The help view is switched on only when the file holds non-blank text.
    if (!txtHelp2->toPlainText().trimmed().isEmpty()) mode_Set("", "HELP");
  });
}

void MainForm::mnuCloseHelp_Click() {
  handle("In menu Close Help.", [this] { mode_Set("", "NOHELP"); });
}

void MainForm::mnuSaveHelp_Click() {
  // Writes the help box, converted back by helpText, to the last chosen help file.
  handle("Exception when attempting to save help file.",
         [this] { tralvex::write_f(st_.helpFile, helpText()); });
}

void MainForm::setHelpText(const std::string& bytes) {
  // The detected line ending is kept so that helpText writes the file back with the same endings;
  // the caret result is not used for the help view.
  helpLineEnd_ = DetectLineEnd(bytes, LineEnd::CrLf);
  std::int64_t caret = 0;
  txtHelp2->setPlainText(BytesToBox(bytes, helpLineEnd_, caret));
}

std::string MainForm::helpText() const {
  std::int64_t caret = 0;
  return BoxToBytes(txtHelp2->document()->toRawText(), helpLineEnd_, caret);
}

bool MainForm::eventFilter(QObject* watched, QEvent* event) {
  // Escape in the help view closes help and is consumed; every other event goes on to the base
  // filter.
  if (watched == txtHelp2 && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    mnuCloseHelp_Click();
    return true;
  }
  return QMainWindow::eventFilter(watched, event);
}

void MainForm::UserWaitWarning() {
  // Set first: the boxes losing the focus below must know it is only the wait.
  st_.userMustWait = true;
  // The focus is remembered before the window is disabled, because disabling takes it away.
  focusBeforeWait_ = QApplication::focusWidget();
  setEnabled(false);
  QPalette colours = lblWait->palette();
  colours.setColor(QPalette::Window, QColor(255, 0, 0));
  colours.setColor(QPalette::WindowText, Qt::white);
  lblWait->setPalette(colours);
}

void MainForm::UserDontWait() {
  // Undoes UserWaitWarning in reverse order: colours, flag, then the window, with the focus last
  // because a disabled window cannot take it.
  QPalette colours = lblWait->palette();
  colours.setColor(QPalette::Window, QApplication::palette().color(QPalette::Mid));
  colours.setColor(QPalette::WindowText, Qt::black);
  lblWait->setPalette(colours);
  st_.userMustWait = false;
  setEnabled(true);
  // Disabling the window took the focus away; give it back.
  if (focusBeforeWait_ != nullptr) focusBeforeWait_->setFocus();
}

void MainForm::mnuControlFrame_Click() {
  handle("In Control Frame Click.", [this] {
    fraControl->setVisible(!fraControl->isVisible());
    // The layout must be refitted because gui_ResizeControls reserves the frame's height only
    // while the frame is visible.
    gui_ResizeControls();
  });
}

void MainForm::mnuClearWarning_Click() {
  // Hides the exception caption and its clear button, which z_may_need_ExceptionFinalReport shows
  // again.
  lbllblException->hide();
  cmdException->hide();
}

void MainForm::z_may_need_ExceptionFinalReport(const std::string& location) {
  console_.console_Write("\r\nexception " + std::to_string(st_.lastExceptionNumber) + "\r\n" +
                         st_.lastExceptionDescription + "\r\n" + location);
  lbllblException->show();
  cmdException->show();
}

void MainForm::mnuAbout_Click() {
  std::string text = "Interface Version " + std::to_string(QELM_VERSION_MAJOR) + "." +
                     std::to_string(QELM_VERSION_MINOR) + "." + std::to_string(QELM_VERSION_PATCH) +
                     "\r\nqelm, the Tralvex conversion workbench\r\n";
  // The engine's version line is added only while an engine exists.
  if (engine_) text += "Dll: " + engine_->MyVersion() + "\r\n\r\n";
  message(text);
}

}  // namespace qelm
