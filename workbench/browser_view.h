#pragma once

// Handing documents to the default program of the desktop: the current
// element's text as a temporary ".htm" file, and the read-me document.
// Failures show message boxes only; nothing goes to the console.

#include <functional>
#include <string>

class QUrl;
class QWidget;

namespace qelm {

// Opens a document in its default program; true when that worked.
using OpenDocument = std::function<bool(const QUrl&)>;
// Replaces the desktop's "open" (tests); an empty hook restores it.
void SetOpenDocumentHook(OpenDocument hook);

// "Temp/View_in_Browser.htm" in the application folder.
std::string ViewFile(const std::string& applicationFolder);

// "View in Default Browser" on page ("CONSOLE", "SCHEMA", "SOURCE" or
// "RESULT"). syncedText merges the page's box and returns the element's full
// text, which is written unchanged to the view file and opened.
void cmdViewInDefaultBrowser(QWidget* parent, const std::string& applicationFolder, const std::string& page,
                             const std::function<std::string()>& syncedText);

// "Read&Me": opens readme_and_license.htm of the examples folder.
void mnuReadMeAndLicense(QWidget* parent, const std::string& examplesFolder);

}  // namespace qelm
