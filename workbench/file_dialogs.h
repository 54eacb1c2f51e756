#pragma once

// Wrappers of the open, save and font dialogs. Filters are written in the
// "description|pattern|description|pattern" form; every dialog goes through
// Dialogs(), so tests script the answers.

#include <string>

class QFont;
class QString;
class QWidget;

namespace qelm {

inline constexpr char kProjectOpenFilter[] = "Text project files (*.prj)|*.prj|All Files (*.*)|*.*";
inline constexpr char kProjectSaveFilter[] = "Text project files (*.prj) |*.prj|All Files (*.*)|*.*";
inline constexpr char kSchemaFilter[] = "Schema files (*.*) |*.*";
inline constexpr char kSourceFilter[] = "Source files (*.*) |*.*";
inline constexpr char kHelpFilter[] = "Text help files (*_help.txt) |*_help.txt";

// The toolkit's form of a filter: "description (patterns);;...". "*.*" means
// every file, and ";" between patterns becomes a blank.
QString ToolkitFilter(const std::string& filter);

// The chosen full file name; empty when cancelled. A failing dialog raises
// error 2048.
std::string dlg_SelectFileToOpen(const std::string& initialName, const std::string& filter, QWidget* parent);
std::string dlg_SelectFileToSave(const std::string& initialName, const std::string& filter, QWidget* parent);

// The font dialog opened on font's name, size, bold, italic, strikethrough
// and underline; on OK those six are copied back into font. False on cancel.
bool dlg_SelectFont(QFont& font, QWidget* parent);

}  // namespace qelm
