#pragma once

// The Project, Schema and Source menu commands and the project operations
// they share. The main window implements ProjectHost; ProjectCommands keeps
// the texts of the preferences and project files as last read or written.
// The element operations are defined in project_commands_elements.cpp.

#include <memory>
#include <string>

#include "tralvex/engine_error.h"

class QWidget;

namespace qelm {

class frmSelectPath;

enum class ProjectElement { Schema, Source };

// "SCHEMA" or "SOURCE": the element's page and its name in console lines.
const char* ElementName(ProjectElement element);

// The four name fields of the control frame.
struct NameFields {
  std::string projectFile;
  std::string umbrellaPath;
  bool umbrellaVisible = false;
  std::string schemaFile;
  std::string sourceFile;
};

// What the commands need from the main window. Paths are absolute file or
// folder names (empty = none); texts are the elements' full byte texts.
class ProjectHost {
 public:
  virtual ~ProjectHost() = default;
  // The program's folder; "Examples" and "Temp" lie in it.
  virtual std::string applicationFolder() const = 0;
  virtual std::string projectPath() const = 0;
  virtual void setProjectPath(const std::string& path) = 0;
  virtual std::string elementPath(ProjectElement element) const = 0;
  virtual void setElementPath(ProjectElement element, const std::string& path) = 0;
  // Shows the element's page (gui_SetCurrentElementAndTabTo), which merges
  // its box into its full text.
  virtual void showElement(ProjectElement element) = 0;
  // The element's full text as last merged.
  virtual std::string elementText(ProjectElement element) const = 0;
  // Replaces the element's full text and shows it from its start with the
  // element's escape pair (tbb_Load).
  virtual void loadElement(ProjectElement element, const std::string& text) = 0;
  // The element's text has been written to its file.
  virtual void elementSaved(ProjectElement element) { (void)element; }
  // console_Write: the text as it is.
  virtual void consoleWrite(const std::string& text) = 0;
  virtual void showNames(const NameFields& names) = 0;
  // compiler_Reset: drops the engine and starts a new one.
  virtual void resetCompiler() = 0;
  // The exception report of a menu handler, with the handler's location.
  virtual void reportException(const tralvex::EngineError& error, const std::string& location) = 0;
  // Owner of the modal windows; may be null.
  virtual QWidget* dialogParent() = 0;
};

class ProjectCommands {
 public:
  explicit ProjectCommands(ProjectHost& host);
  ~ProjectCommands();
  ProjectCommands(const ProjectCommands&) = delete;
  ProjectCommands& operator=(const ProjectCommands&) = delete;

  // Menu handlers: each reports its own failures through the host.
  void mnuNewProject();
  void mnuOpenProject();
  void mnuWithoutProject();
  void mnuSaveProject();
  void mnuProjectSaveAs();
  void mnuSaveFullProject();
  void mnuNewElement(ProjectElement element);
  void mnuOpenElement(ProjectElement element);
  void mnuSaveElement(ProjectElement element);
  void mnuElementSaveAs(ProjectElement element);
  void mnuExcludeElement(ProjectElement element);

  // Start-up without a command line calls these in turn (then resets the
  // engine and saves the project).
  void load_PreferencesFile();
  // False (after saying why, with the project path emptied) when the project
  // file exists but is not a project file.
  bool load_Project();
  void save_Project();
  void save_Preferences();

  // Element operations; failures of save, select-and-open, select-and-save
  // and fixing names go up with their location.
  void load_ProjectElement(ProjectElement element);
  void save_ProjectElement(ProjectElement element);
  void gui_NewProjectElement(ProjectElement element);
  void ProjEl_Exclude(ProjectElement element);
  void entity_SelectAndOpen(ProjectElement element);
  void entity_SelecFileAndSave(ProjectElement element);
  void gui_ClearElementBox(ProjectElement element);
  void gui_FixAndDisplayNames();
  void gui_DisplayNames();

  const std::string& preferencesText() const { return preferencesText_; }
  const std::string& projectText() const { return projectText_; }
  // The path chooser, created on first use and kept for the program's run.
  frmSelectPath& chooser();

 private:
  void consoleLine(const std::string& text);
  void consoleBlock(const std::string& text);
  void message(const std::string& text);
  std::string examplesFolder() const;

  ProjectHost& host_;
  std::string preferencesText_;
  std::string projectText_;
  std::unique_ptr<frmSelectPath> chooser_;
};

}  // namespace qelm
