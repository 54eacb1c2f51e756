// Unsaved edits: the tab marks of the element pages, and the Save / Discard /
// Cancel question asked before anything replaces or abandons an edited page.

#include <QTabWidget>

#include "common/file_io.h"
#include "tralvex/file_errors.h"
#include "workbench/byte_text.h"
#include "workbench/dialog_service.h"
#include "workbench/file_dialogs.h"
#include "workbench/main_form.h"

namespace qelm {

namespace {

ProjectElement ElementOf(const std::string& name) {
  // Any other name, "RESULT" included, counts as Source; the callers below keep "RESULT" away from
  // this mapping.
  return name == "SCHEMA" ? ProjectElement::Schema : ProjectElement::Source;
}

}  // namespace

void MainForm::gui_MarkTabs() {
  const char* names[3] = {"SCHEMA", "SOURCE", "RESULT"};
  for (int i = 0; i < 3; ++i) {
    QString caption = QString::fromLatin1(names[i]);
    if (box(names[i]).element().edited) caption += u'*';
    if (i == 2 && resultPartial_) caption += QStringLiteral(" (partial)");
    // The element pages are tabs 1 to 3, tab 0 being another page; an edited result of a failed
    // run reads "RESULT* (partial)".
    tabElements->setTabText(i + 1, caption);
  }
}

void MainForm::elementSaved(ProjectElement element) { box(ElementName(element)).setEdited(false); }

bool MainForm::saveEdits(const std::string& name) {
  ElementBox& page = box(name);
  // The result page has no file of its own, so saving always asks for one; a cancelled choice
  // returns false and keeps the edited mark.
  if (name == "RESULT") {
    buffers_.tbb_Sync(page, kAroundCaret, false);
    const std::string file = dlg_SelectFileToSave("", kSourceFilter, this);
    if (file.empty()) return false;
    tralvex::write_f(file, page.element().text);
    console_.console_WriteLine("RESULT SAVED IN FILE: " + file);
    page.setEdited(false);
    return true;
  }
  const ProjectElement element = ElementOf(name);
  if (elementPath(element).empty()) project_.entity_SelecFileAndSave(element);
  else project_.save_ProjectElement(element);
  // Success is read from the edited mark afterwards, since the save functions return nothing and
  // elementSaved clears the mark only when the file was written.
  return !page.element().edited;
}

bool MainForm::gui_ResolveUnsavedEdits(std::initializer_list<const char*> names, bool reloadDiscarded) {
  bool resolved = false;
  // True only when every edited page in the list was saved or discarded; Cancel, a failed save or
  // an exception stops at that page, later pages go unasked, and the result stays false.
  handle("When asking about unsaved edits.", [&] {
    for (const std::string name : names) {
      ElementBox& page = box(name);
      if (!page.element().edited) continue;
      const std::string path = name == "RESULT" ? std::string() : elementPath(ElementOf(name));
      const std::string text = "The " + name + " page holds edits that are not saved" +
                               (path.empty() ? std::string(" (it has no file yet).") : ":\r\n" + path) +
                               "\r\n\r\nSave them, discard them, or cancel?";
      // The page is shown before the question, so the user sees the edits being asked about.
      gui_SetCurrentElementAndTabTo(name);
      const DialogService::Answer answer =
          Dialogs().saveDiscardCancel(this, FromBytes(text), QStringLiteral("Unsaved edits"));
      if (answer == DialogService::Answer::Cancel || (answer == DialogService::Answer::Save && !saveEdits(name)))
        return;
      // A Save answer goes on to the next page here; only Discard reaches the reload and the
      // cleared mark.
      if (answer != DialogService::Answer::Discard) continue;
      // The page shows what the file holds again when the next step reads the file.
      if (reloadDiscarded && name != "RESULT") project_.load_ProjectElement(ElementOf(name));
      page.setEdited(false);
    }
    resolved = true;
  });
  return resolved;
}

}  // namespace qelm
