/*
 * Hands files to the desktop's default program, through a replaceable hook, and reports failures
 * as message boxes. cmdViewInDefaultBrowser creates the Temp folder, takes the element text from
 * its callback, replaces the view file and opens it, collecting failures in one flag;
 * mnuReadMeAndLicense only checks for the read-me and opens it.
 */
#include "workbench/browser_view.h"

#include <QDesktopServices>
#include <QUrl>

#include <exception>

#include "common/file_io.h"
#include "common/paths.h"
#include "tralvex/file_errors.h"
#include "workbench/dialog_service.h"

namespace qelm {

using tralvex::JoinPath;

namespace {

// A function-local static, created on first use; while it is empty, Open falls back to
// QDesktopServices.
OpenDocument& Hook() {
  static OpenDocument hook;
  return hook;
}

bool Open(const std::string& path) {
  const QUrl url = QUrl::fromLocalFile(QString::fromStdString(path));
  return Hook() ? Hook()(url) : QDesktopServices::openUrl(url);
}

void Message(QWidget* parent, const std::string& text) {
  Dialogs().message(parent, QString::fromStdString(text), QStringLiteral("qelm"));
}

std::string TempFolder(const std::string& applicationFolder) { return JoinPath(applicationFolder, "Temp"); }

}  // namespace

void SetOpenDocumentHook(OpenDocument hook) { Hook() = std::move(hook); }

std::string ViewFile(const std::string& applicationFolder) {
  return JoinPath(TempFolder(applicationFolder), "View_in_Browser.htm");
}

// Every step is tried even after an earlier one failed; one message at the
// end tells the user.
void cmdViewInDefaultBrowser(QWidget* parent, const std::string& applicationFolder, const std::string& page,
                             const std::function<std::string()>& syncedText) {
  const std::string folder = TempFolder(applicationFolder);
  const std::string file = ViewFile(applicationFolder);
  bool failed = false;
  // The folder is made before the CONSOLE check, so Temp exists even when that page is refused.
  if (!tralvex::IsFolder(folder)) failed = !tralvex::MakeFolder(folder).empty();
  if (page == "CONSOLE") {
    Message(parent, "Console view is not available. View Schema, Source, or Result");
    return;
  }
  std::string text;
  try {
    text = syncedText();
  } catch (const std::exception&) {
    failed = true;
  }
  // A callback that threw leaves text empty, so that case shows "Empty file" rather than the
  // open-failure message.
  if (text.empty()) {
    Message(parent, "Empty file");
    return;
  }
  // A failed delete is remembered, but the write and the open are still tried.
  if (tralvex::PathExists(file)) failed = !tralvex::DeleteFile(file).empty() || failed;
  try {
    tralvex::write_f(file, text);
  } catch (const std::exception&) {
    failed = true;
  }
  if (!Open(file) || failed) {
    Message(parent, "problems when opening file \r\n" + file + "\r\nas html-document ... ");
  }
}

void mnuReadMeAndLicense(QWidget* parent, const std::string& examplesFolder) {
  const std::string file = JoinPath(examplesFolder, "readme_and_license.htm");
  if (!tralvex::PathExists(file)) {
    Message(parent, "Missed file: \r\n" + file);
    return;
  }
  if (!Open(file)) Message(parent, "Problems when opening file \r\n" + file + "\r\nas html-document ... ");
}

}  // namespace qelm
