#pragma once

// The path chooser: drive, folder and file lists with a pattern box. It
// returns a folder alone or a folder and a file, so an element can be a
// single file or a whole folder.

#include <QDialog>

#include <functional>
#include <string>

#include "workbench/project_files.h"

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace qelm {

// What the pattern box asks for: a folder to move the lists to (empty = the
// lists stay) and the file pattern.
struct PatternRequest {
  std::string folder;
  std::string pattern;
};
// A drive letter with ":" alone (Windows) means that drive's root; a folder
// part without a drive (Windows) or not starting with "/" (POSIX) moves
// nothing.
PatternRequest ParsePatternText(const std::string& text, PathStyle style = kNativeStyle);

// The folder the chooser opens on for an absolute start name: the name when
// it is a folder, its folder when it is a file, else the nearest existing
// folder above it (the climb stops at the bare drive or the root).
std::string StartFolder(const std::string& start, PathStyle style,
                        const std::function<EntryKind(const std::string&)>& lookUp);

class frmSelectPath : public QDialog {
 public:
  explicit frmSelectPath(std::string applicationFolder, QWidget* parent = nullptr);

  // Places the lists for the start name and pattern, then shows the chooser
  // modally; returns when it has closed. A start that cannot be placed
  // raises EngineError.
  void SetValues(const std::string& startName, const std::string& pattern);
  // True only after "&apply".
  bool SelectionIsDone() const { return done_; }
  const std::string& PathSelected() const { return pathSelected_; }
  // Empty when "&apply" found no file selected.
  const std::string& FileSelected() const { return fileSelected_; }

  // The folder list's folder.
  const std::string& folder() const { return folder_; }
  // Opening a folder in the folder list (double-click or Enter on it).
  void openFolder(const std::string& path);
  // Choosing a drive in the drive list.
  void chooseDrive(int index);

  QComboBox* Drive1;
  QListWidget* Dir1;
  QListWidget* File1;
  QLineEdit* txtPattern;
  QPushButton* cmdRefresh;
  QPushButton* cmdCancel;
  QPushButton* cmdEnd;

 private:
  void buildWindow();
  void fillDrives();
  // The entry of the drive list that holds path; -1 when none does.
  int driveIndexOf(const std::string& path) const;
  // Moves the drive list to the drive of path; a change of drive moves the
  // folder list to that drive's root. False when no drive holds path.
  bool selectDriveOf(const std::string& path);
  // False (lists unchanged) when path is no reachable folder.
  bool setFolder(const std::string& path);
  void setPatternText(const std::string& text);
  void patternChanged();
  void folderChanged();
  void listFiles();
  void apply();

  std::string applicationFolder_;
  std::string pathSelected_;
  std::string fileSelected_;
  bool done_ = false;
  std::string storedPattern_;
  bool listGuard_ = false;
  std::string folder_;
  std::string filePattern_ = "*.*";
};

}  // namespace qelm
