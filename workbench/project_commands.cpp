/*
 * Carries out the Project, Schema and Source menu commands against a ProjectHost, which holds the
 * project and element paths and shows the texts. Each menu handler runs its steps through Handle,
 * so any failure goes to host_.reportException with the menu's location. load_Project reads the
 * project file, sets both element paths from it and loads both elements; save_Project writes the
 * file from those paths only when its content differs, and save_Preferences records the project
 * path. Most element commands end with save_Project, so the project file follows the element
 * paths.
 */
#include "workbench/project_commands.h"

#include "common/file_io.h"
#include "tralvex/file_errors.h"
#include "workbench/dialog_service.h"
#include "workbench/file_dialogs.h"
#include "workbench/project_files.h"
#include "workbench/select_path_dialog.h"

namespace qelm {

using tralvex::Separator;

namespace {

bool IsSchema(ProjectElement element) { return element == ProjectElement::Schema; }

std::string Menu(const std::string& action, ProjectElement element) {
  return "In menu " + action + (IsSchema(element) ? " Schema." : " Source.");
}

// Runs one menu handler; whatever fails is reported with its location.
template <class Body>
void Handle(ProjectHost& host, const std::string& location, Body&& body) {
  try {
    body();
  } catch (...) {
    host.reportException(tralvex::CaughtError(), location);
  }
}

}  // namespace

const char* ElementName(ProjectElement element) { return IsSchema(element) ? "SCHEMA" : "SOURCE"; }

ProjectCommands::ProjectCommands(ProjectHost& host) : host_(host) {}

ProjectCommands::~ProjectCommands() = default;

frmSelectPath& ProjectCommands::chooser() {
  // Created on first use with the application folder and kept until the commands object is
  // destroyed.
  if (!chooser_) chooser_ = std::make_unique<frmSelectPath>(host_.applicationFolder());
  return *chooser_;
}

void ProjectCommands::consoleLine(const std::string& text) { host_.consoleWrite(text + "\r\n"); }

// consoleLine ends its text with CRLF; consoleBlock also starts it with one, which sets the block
// apart from the console line before it.
void ProjectCommands::consoleBlock(const std::string& text) { host_.consoleWrite("\r\n" + text + "\r\n"); }

void ProjectCommands::message(const std::string& text) {
  Dialogs().message(host_.dialogParent(), QString::fromStdString(text), QStringLiteral("qelm"));
}

// Derived from the application folder on each call; nothing is cached.
std::string ProjectCommands::examplesFolder() const { return ExamplesFolderOf(host_.applicationFolder()); }

// ---- menu handlers ----

void ProjectCommands::mnuNewProject() {
  Handle(host_, "In menu New Project.", [&] {
    // The new project gets a fixed name in the examples folder but is not written here: the source
    // path is emptied and its box cleared, and the schema starts new.
    host_.setProjectPath(examplesFolder() + Separator(kNativeStyle) + "New_Project.prj");
    consoleBlock("SETTING NEW PROJECT: " + host_.projectPath() + " ... ");
    gui_NewProjectElement(ProjectElement::Schema);
    host_.setElementPath(ProjectElement::Source, "");
    gui_FixAndDisplayNames();
    gui_ClearElementBox(ProjectElement::Source);
    host_.showElement(ProjectElement::Source);
    host_.resetCompiler();
    consoleLine("OPENED BUT  N O T   S A V E D   NEW PROJECT AND SCHEMA.");
    consoleLine("To select and assign the new name to them, Save As project first and Save As schema second.");
    consoleLine("");
  });
}

void ProjectCommands::mnuOpenProject() {
  Handle(host_, "In menu Open Project.", [&] {
    const std::string chosen = dlg_SelectFileToOpen(host_.projectPath(), kProjectOpenFilter, host_.dialogParent());
    if (chosen.empty()) return;
    const std::string previous = host_.projectPath();
    host_.setProjectPath(chosen);
    // load_Project empties the project path when it fails, so the previous path is put back;
    // preferences and the project file are written only after a successful load.
    if (!load_Project()) {
      host_.setProjectPath(previous);
      gui_DisplayNames();
      return;
    }
    save_Preferences();
    host_.resetCompiler();
    save_Project();
  });
}

void ProjectCommands::mnuWithoutProject() {
  Handle(host_, "In menu Without Project.", [&] {
    // An empty project path is stored in preferences as "project=" with no name.
    host_.setProjectPath("");
    save_Preferences();
    gui_DisplayNames();
    consoleBlock("WORK WITHOUT PROJECT");
    consoleBlock("YOU CAN CHOSE PROJECT NAME AT ANY TIME");
    consoleLine("");
  });
}

void ProjectCommands::mnuSaveProject() {
  Handle(host_, "In menu Save Project.", [&] {
    save_Project();
    save_Preferences();
  });
}

void ProjectCommands::mnuProjectSaveAs() {
  Handle(host_, "In menu Project Save As.", [&] {
    const std::string chosen = dlg_SelectFileToSave(host_.projectPath(), kProjectSaveFilter, host_.dialogParent());
    // A cancelled choice leaves the project path and every file unchanged.
    if (chosen.empty()) return;
    host_.setProjectPath(chosen);
    gui_DisplayNames();
    save_Project();
    save_Preferences();
  });
}

void ProjectCommands::mnuSaveFullProject() {
  Handle(host_, "In menu Save Full Project.", [&] {
    // The elements are saved before the project file, which is then written from their paths as
    // they stand.
    save_ProjectElement(ProjectElement::Schema);
    save_ProjectElement(ProjectElement::Source);
    save_Project();
    save_Preferences();
  });
}

void ProjectCommands::mnuNewElement(ProjectElement element) {
  Handle(host_, Menu("New", element), [&] {
    gui_NewProjectElement(element);
    // Only a new schema resets the engine; a new source keeps it.
    if (IsSchema(element)) host_.resetCompiler();
  });
}

void ProjectCommands::mnuOpenElement(ProjectElement element) {
  Handle(host_, Menu("Open", element), [&] {
    entity_SelectAndOpen(element);
    if (IsSchema(element)) host_.resetCompiler();
    save_Project();
  });
}

void ProjectCommands::mnuSaveElement(ProjectElement element) {
  Handle(host_, Menu("Save", element), [&] {
    save_ProjectElement(element);
    save_Project();
  });
}

void ProjectCommands::mnuElementSaveAs(ProjectElement element) {
  Handle(host_, std::string("In menu ") + (IsSchema(element) ? "Schema" : "Source") + " Save As.", [&] {
    entity_SelecFileAndSave(element);
    save_Project();
  });
}

void ProjectCommands::mnuExcludeElement(ProjectElement element) {
  Handle(host_, Menu("Exclude", element), [&] {
    ProjEl_Exclude(element);
    save_Project();
  });
}

// ---- the project file ----

bool ProjectCommands::load_Project() {
  const std::string project = host_.projectPath();
  projectText_.clear();
  // An empty project path gives no problem and an empty text, so loading goes on from empty
  // project text; a non-empty result is ReadProjectFile's reason the file cannot be read as a
  // project.
  const std::string problem = project.empty() ? std::string() : ReadProjectFile(project, projectText_);
  if (!problem.empty()) {
    // Not ours to rewrite: work without a project and leave the file as it is.
    host_.setProjectPath("");
    const std::string text = problem + "\r\nThe workbench works without a project; the file is left as it is.";
    consoleBlock(text);
    message(text);
    gui_DisplayNames();
    return false;
  }
  consoleBlock("Project Text: \r\n" + projectText_);
  const ProjectPaths paths = ReadProjectText(projectText_, project, host_.applicationFolder());
  host_.setElementPath(ProjectElement::Schema, paths.schema);
  host_.setElementPath(ProjectElement::Source, paths.source);
  consoleLine("");
  load_ProjectElement(ProjectElement::Source);
  load_ProjectElement(ProjectElement::Schema);
  gui_DisplayNames();
  return true;
}

void ProjectCommands::save_Project() {
  const std::string project = host_.projectPath();
  // Without a project nothing is written and projectText_ keeps its last value.
  if (project.empty()) return;
  const std::string canonical =
      ProjectFileText(project, host_.elementPath(ProjectElement::Schema), host_.elementPath(ProjectElement::Source));
  try {
    // A file that holds this content already is left alone (its time, its
    // line ends): opening a project must not show up in version control.
    const std::string current = LookUpEntry(project) == EntryKind::File ? tralvex::read_f(project) : std::string();
    // A missing file or an entry that is not a file reads as empty text; when the update comes
    // back empty, the file already holds this content, so projectText_ takes the file's text as it
    // is and nothing is written.
    const std::optional<std::string> update = ProjectFileUpdate(current, canonical);
    if (!update) {
      projectText_ = current;
      return;
    }
    projectText_ = *update;
    tralvex::write_f(project, projectText_);
  } catch (...) {
    // A read or write failure is shown in the console and a message box, and the saved block is
    // not written.
    const std::string text = tralvex::ExceptionReport(tralvex::CaughtError(), "This project may be not (re)saved.");
    consoleBlock(text);
    message(text);
    return;
  }
  consoleBlock("TEXT: \r\n" + projectText_ + "\r\nHAS BEEN SAVED IN PROJECT FILE: \r\n" + project + "\r\n");
}

// ---- names ----

void ProjectCommands::gui_FixAndDisplayNames() {
  try {
    for (const ProjectElement element : {ProjectElement::Schema, ProjectElement::Source}) {
      // Both element paths go through FixName; any failure is rethrown with its context added, so
      // the caller's handler reports it.
      host_.setElementPath(element, FixName(host_.elementPath(element), host_.applicationFolder()));
    }
    gui_DisplayNames();
  } catch (...) {
    throw tralvex::CaughtError().WithContext("When OrganizingFileNames");
  }
}

void ProjectCommands::gui_DisplayNames() {
  const std::string project = host_.projectPath();
  NameFields names;
  if (!project.empty()) {
    names.umbrellaPath = examplesFolder();
    names.umbrellaVisible = true;
    // The project name is shown relative to the examples folder, counted from a file name inside
    // that folder.
    names.projectFile = tralvex::RelativePath(examplesFolder() + Separator(kNativeStyle) + "none", project);
  }
  auto shown = [&](ProjectElement element) {
    const std::string path = host_.elementPath(element);
    // Element paths are shown relative to the project file when there is a project, as they stand
    // when there is none, and an empty path stays empty.
    return project.empty() || path.empty() ? path : tralvex::RelativePath(project, path);
  };
  names.schemaFile = shown(ProjectElement::Schema);
  names.sourceFile = shown(ProjectElement::Source);
  host_.showNames(names);
}

}  // namespace qelm
