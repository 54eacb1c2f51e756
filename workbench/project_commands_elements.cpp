// The element operations of ProjectCommands: loading, saving, starting,
// excluding and choosing the schema or the source.

#include "common/file_io.h"
#include "tralvex/file_errors.h"
#include "workbench/dialog_service.h"
#include "workbench/file_dialogs.h"
#include "workbench/project_commands.h"
#include "workbench/project_files.h"
#include "workbench/select_path_dialog.h"

namespace qelm {

using tralvex::Separator;

// Loading an empty text into the element's box is how the box is cleared; the element's name is
// left as it is.
void ProjectCommands::gui_ClearElementBox(ProjectElement element) { host_.loadElement(element, ""); }

// The box is cleared first, so an element with no name, a missing entry, a folder or a failed
// lookup all end with an empty box. showElement is reached on every path that does not throw.
void ProjectCommands::load_ProjectElement(ProjectElement element) {
  const std::string name = ElementName(element);
  const std::string path = host_.elementPath(element);
  gui_ClearElementBox(element);
  if (path.empty()) {
    consoleLine(name + " File Name is not specified.");
  } else {
    // kind starts as Missing, so after a failed lookup neither branch below runs. A name with
    // nothing on disk also loads nothing and prints nothing.
    EntryKind kind = EntryKind::Missing;
    try {
      kind = LookUpEntry(path);
    } catch (...) {
      const std::string text = tralvex::ExceptionReport(
          tralvex::CaughtError(),
          "when opening project element: \r\n" + path + "\r\nThis name will be set to empty string.");
      consoleLine(text);
      message(text + "\r\n\r\nText of this message is saved in console.");
      host_.setElementPath(element, "");
    }
    if (kind == EntryKind::Folder) {
      // A folder element is processed from disk by the engine; its box stays empty.
      consoleLine(name + " is a folder ... ");
    } else if (kind == EntryKind::File) {
      host_.consoleWrite("Loading " + name + " from file: " + path + " ... ");
      host_.loadElement(element, tralvex::read_f(path));
    }
  }
  host_.showElement(element);
}

// A missing name is reported and the call returns normally, and a folder name only gets a message.
// Any exception from the folder test, the host calls or the write is raised again with the path
// added as context.
void ProjectCommands::save_ProjectElement(ProjectElement element) {
  const std::string path = host_.elementPath(element);
  if (path.empty()) {
    consoleBlock("Cannot save project-unit file or folder because its name is not specified.");
    return;
  }
  try {
    if (tralvex::IsFolder(path)) {
      consoleBlock("Saving folder is NOT IMPLEMENTED yet.");
      return;
    }
    host_.consoleWrite("SAVING FILE: " + path + " ... ");
    // Showing the element merges its box, so the file gets what is on the screen.
    host_.showElement(element);
    tralvex::write_f(path, host_.elementText(element));
    // This line is reached only after write_f returns, so a failed write neither marks the element
    // saved nor prints SAVED.
    host_.elementSaved(element);
    consoleLine(" SAVED.");
  } catch (...) {
    throw tralvex::CaughtError().WithContext("Exception when saving \r\n" + path);
  }
}

// The element gets the relative name New_<element name>.txt and an empty box, and nothing is
// written to disk. The name printed below is read back after gui_FixAndDisplayNames, so it shows
// whatever that call made of it.
void ProjectCommands::gui_NewProjectElement(ProjectElement element) {
  const std::string name = ElementName(element);
  host_.setElementPath(element, "New_" + name + ".txt");
  gui_FixAndDisplayNames();
  gui_ClearElementBox(element);
  host_.showElement(element);
  consoleLine("You can type text of new " + name + " text in " + name + "'s text box ... ");
  consoleLine("New " + name + " file name is " + host_.elementPath(element));
  consoleLine("To change it, you can use \"Save As\" option ... ");
}

// The element's name and box are emptied, and no file or folder on disk is touched.
void ProjectCommands::ProjEl_Exclude(ProjectElement element) {
  host_.setElementPath(element, "");
  gui_FixAndDisplayNames();
  gui_ClearElementBox(element);
  consoleLine(std::string(ElementName(element)) + " has been excluded from the project.");
}

// The dialog opens at the current name, or at the application folder when there is none. A dialog
// closed without a choice returns with the name unchanged. Otherwise the new name is loaded as any
// element is.
void ProjectCommands::entity_SelectAndOpen(ProjectElement element) {
  std::string path = host_.elementPath(element);
  try {
    frmSelectPath& dialog = chooser();
    dialog.SetValues(path.empty() ? host_.applicationFolder() : path, "");
    if (!dialog.SelectionIsDone()) return;
    const std::string& folder = dialog.PathSelected();
    const std::string& file = dialog.FileSelected();
    if (file.empty()) {
      path = folder;  // a folder alone becomes the element
    } else if (folder.empty()) {
      path = file;
    } else {
      // Exactly one separator goes between folder and file: folder "/p/" or "/p" with file "a.txt"
      // both give "/p/a.txt".
      path = folder.back() == Separator(kNativeStyle) ? folder + file : folder + Separator(kNativeStyle) + file;
    }
    host_.setElementPath(element, path);
    gui_FixAndDisplayNames();
    consoleLine("");
    load_ProjectElement(element);
  } catch (...) {
    // By now path may hold the newly chosen name, so the context names what was being opened.
    throw tralvex::CaughtError().WithContext("when Selecting and Open \r\n" + path);
  }
}

// The schema element is offered the schema filter and every other element the source filter. An
// empty answer leaves the name unchanged and saves nothing.
void ProjectCommands::entity_SelecFileAndSave(ProjectElement element) {
  try {
    const std::string chosen = dlg_SelectFileToSave(host_.elementPath(element),
                                                    element == ProjectElement::Schema ? kSchemaFilter : kSourceFilter, host_.dialogParent());
    if (chosen.empty()) return;
    host_.setElementPath(element, chosen);
    gui_FixAndDisplayNames();
    save_ProjectElement(element);
  } catch (...) {
    throw tralvex::CaughtError().WithContext("");
  }
}

}  // namespace qelm
