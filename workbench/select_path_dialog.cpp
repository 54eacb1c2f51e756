/*
 * Implements the path chooser and two helpers. ParsePatternText splits the pattern box's text into
 * a folder to move to and a file pattern. StartFolder picks the opening folder through a lookup
 * callback. setFolder rebuilds the folder list and calls folderChanged, which feeds
 * patternChanged, which may call setFolder again before it relists the files. While listGuard_ is
 * set, both handlers return at once, and that is what breaks the cycle. apply records the folder
 * and the first selected file and sets done_.
 */
#include "workbench/select_path_dialog.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStorageInfo>

#include <algorithm>

#include "common/text_utils.h"
#include "tralvex/engine_error.h"
#include "workbench/dialog_service.h"

namespace qelm {

using tralvex::Separator;
using tralvex::SplitPath;
using tralvex::TrimSpaces;

namespace {

// Marks where StartFolder's climb stops: "C:" alone on Windows, "/" on POSIX.
bool IsBareDrive(const std::string& folder, PathStyle style) {
  if (style == PathStyle::Windows) return folder.size() == 2 && folder[1] == ':';
  return folder == "/";
}

// The pattern box takes a double-click as "&apply".
class PatternBox : public QLineEdit {
 public:
  // Set by buildWindow to call apply; while it is empty, a double-click only does what the line
  // edit does.
  std::function<void()> onDoubleClick;

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override {
    QLineEdit::mouseDoubleClickEvent(event);
    if (onDoubleClick) onDoubleClick();
  }
};

QString Native(const std::string& path) { return QString::fromStdString(path); }

// Gives one spelling per folder: absolute, with . and .. resolved, and with native separators.
std::string CleanFolder(const QString& path) {
  return QDir::toNativeSeparators(QDir::cleanPath(QDir(path).absolutePath())).toStdString();
}

}  // namespace

PatternRequest ParsePatternText(const std::string& text, PathStyle style) {
  auto [folder, name] = SplitPath(text, style);
  if (style == PathStyle::Posix && folder.empty() && !text.empty() && text[0] == '/') folder.assign(1, '/');  // not = "/": GCC 12 warns falsely (-Wrestrict)
  // With no folder part, the trimmed text is the whole pattern and the lists stay where they are.
  if (folder.empty()) return {"", std::string(TrimSpaces(text))};
  if (style == PathStyle::Windows) {
    if (folder.size() < 2 || folder[1] != ':') return {"", name};
    // Each ':' becomes ":\", so a bare "D:" turns into the root "D:\".
    if (folder.size() < 3 || folder[2] != '\\') {
      std::string rooted;
      for (const char c : folder) rooted += c == ':' ? std::string(":\\") : std::string(1, c);
      folder = rooted;
    }
    return {folder, name};
  }
  if (folder[0] != '/') return {"", name};
  return {folder, name};
}

// A file start yields its folder without a check; a missing start climbs. Example: a missing
// "/a/b/c" with "/a" present probes "/a/b", then returns "/a".
std::string StartFolder(const std::string& start, PathStyle style,
                        const std::function<EntryKind(const std::string&)>& lookUp) {
  const EntryKind kind = lookUp(start);
  if (kind == EntryKind::Folder) return start;
  std::string folder = SplitPath(start, style).first;
  if (kind == EntryKind::Missing) {
    while (!folder.empty() && !IsBareDrive(folder, style) && lookUp(folder) == EntryKind::Missing) {
      // Each probe may touch the file system, so pending events run between probes.
      QCoreApplication::processEvents();
      folder = SplitPath(folder, style).first;
    }
  }
  if (folder.empty() && style == PathStyle::Posix) return "/";
  return folder;
}

frmSelectPath::frmSelectPath(std::string applicationFolder, QWidget* parent)
    : QDialog(parent), applicationFolder_(std::move(applicationFolder)) {
  buildWindow();
  fillDrives();
}

void frmSelectPath::buildWindow() {
  setWindowTitle(QStringLiteral("select folder or file"));
  Drive1 = new QComboBox(this);
  Dir1 = new QListWidget(this);
  File1 = new QListWidget(this);
  auto* pattern = new PatternBox;
  pattern->onDoubleClick = [this] { apply(); };
  txtPattern = pattern;
  txtPattern->setText(QStringLiteral("*.*"));
  auto* lblPattern = new QLabel(QStringLiteral("file pattern:"), this);
  cmdRefresh = new QPushButton(QStringLiteral("refresh"), this);
  auto* Frame1 = new QGroupBox(this);
  cmdCancel = new QPushButton(QStringLiteral("&cancel"), Frame1);
  cmdEnd = new QPushButton(QStringLiteral("&apply"), Frame1);
  // Enter belongs to the pattern box, never to a default button.
  for (QPushButton* b : {cmdRefresh, cmdCancel, cmdEnd}) {
    b->setAutoDefault(false);
    b->setDefault(false);
  }

  auto* frameRow = new QHBoxLayout(Frame1);
  frameRow->addWidget(cmdCancel);
  frameRow->addStretch();
  frameRow->addWidget(cmdEnd);
  auto* grid = new QGridLayout(this);
  grid->addWidget(Drive1, 0, 0);
  grid->addWidget(Dir1, 1, 0);
  grid->addWidget(File1, 0, 1, 2, 2);
  grid->addWidget(lblPattern, 2, 0);
  grid->addWidget(txtPattern, 2, 1);
  grid->addWidget(cmdRefresh, 2, 2);
  grid->addWidget(Frame1, 3, 0, 1, 3);
  grid->setRowStretch(1, 1);
  resize(640, 420);

  connect(Drive1, &QComboBox::activated, this, [this](int index) { chooseDrive(index); });
  connect(Dir1, &QListWidget::itemActivated, this,
          [this](QListWidgetItem* item) { openFolder(item->data(Qt::UserRole).toString().toStdString()); });
  connect(File1, &QListWidget::itemDoubleClicked, this, [this] { apply(); });
  connect(txtPattern, &QLineEdit::textChanged, this, [this] { patternChanged(); });
  // With exactly one file listed, Enter selects it so that a later apply returns it.
  connect(txtPattern, &QLineEdit::returnPressed, this, [this] {
    if (File1->count() == 1) File1->setCurrentRow(0);
  });
  connect(cmdRefresh, &QPushButton::clicked, this,
          [this] { setPatternText(storedPattern_.empty() ? "*.*" : storedPattern_); });
  connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(cmdEnd, &QPushButton::clicked, this, [this] { apply(); });
}

void frmSelectPath::fillDrives() {
  QStringList roots;
  // POSIX always offers "/"; volumes that are not both valid and ready are skipped.
  if (kNativeStyle == PathStyle::Posix) roots << QStringLiteral("/");
  for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
    if (volume.isValid() && volume.isReady()) roots << QDir::toNativeSeparators(volume.rootPath());
  }
  roots.removeDuplicates();
  roots.sort();
  Drive1->addItems(roots);
}

// A start that LookUpEntry rejects falls back to the application folder. storedPattern_, which
// refresh uses, falls back to the start's file name. The box gets the caller's pattern exactly as
// given, even when it is empty.
void frmSelectPath::SetValues(const std::string& startName, const std::string& pattern) {
  std::string start = startName;
  try {
    LookUpEntry(start);
  } catch (const tralvex::EngineError&) {
    start = applicationFolder_;
  }
  done_ = false;
  try {
    start = FixName(start, applicationFolder_);
    const std::string name = SplitPath(start).second;
    storedPattern_ = pattern.empty() ? name : pattern;
    const std::string folder = StartFolder(start, kNativeStyle, LookUpEntry);
    // The guard keeps the folder change from rewriting the pattern box.
    listGuard_ = true;
    const bool placed = selectDriveOf(folder) && setFolder(folder);
    listGuard_ = false;
    if (!placed) throw tralvex::EngineError(tralvex::kErrPathNotFound);
    setPatternText(pattern);
    Dialogs().exec(this);
  } catch (const tralvex::EngineError& e) {
    // This catch is also reached by errors raised while the modal dialog runs.
    listGuard_ = false;
    throw e.WithContext("in frmSelectPaht.SetValues");
  }
}

void frmSelectPath::openFolder(const std::string& path) { setFolder(path); }

void frmSelectPath::chooseDrive(int index) {
  if (index < 0 || index >= Drive1->count()) return;
  // A drive that cannot be read leaves the lists where they were.
  if (!setFolder(Drive1->itemText(index).toStdString())) Drive1->setCurrentIndex(driveIndexOf(folder_));
}

// Windows compares the first two characters, ignoring case. POSIX needs the root to equal the path
// or to end at a separator within it, so "/mnt/data" holds "/mnt/data/x" but not "/mnt/database".
// The longest holding root wins, so "/mnt/data" beats "/".
int frmSelectPath::driveIndexOf(const std::string& path) const {
  const QString target = Native(path);
  int best = -1;
  qsizetype bestLength = -1;
  for (int i = 0; i < Drive1->count(); ++i) {
    const QString root = Drive1->itemText(i);
    bool holds = false;
    if (kNativeStyle == PathStyle::Windows) {
      holds = target.size() >= 2 && target.left(2).compare(root.left(2), Qt::CaseInsensitive) == 0;
    } else {
      holds = target == root || (target.startsWith(root) && (root.endsWith(QLatin1Char('/')) ||
                                                               target.at(root.size()) == QLatin1Char('/')));
    }
    if (holds && root.size() > bestLength) {
      best = i;
      bestLength = root.size();
    }
  }
  return best;
}

bool frmSelectPath::selectDriveOf(const std::string& path) {
  const int index = driveIndexOf(path);
  if (index < 0) return false;
  // Only a real change of drive moves the folder list, and it moves to that drive's root.
  if (index != Drive1->currentIndex()) {
    Drive1->setCurrentIndex(index);
    setFolder(Drive1->itemText(index).toStdString());
  }
  return true;
}

// Lookup errors count as unreachable. The list shows each ancestor from the root down, indented
// two spaces per level, then the subfolders one level deeper. Example: "/usr/lib" gives "/", "
// usr", "    lib", then its subfolders at six spaces.
bool frmSelectPath::setFolder(const std::string& path) {
  try {
    if (path.empty() || LookUpEntry(path) != EntryKind::Folder) return false;
  } catch (const tralvex::EngineError&) {
    return false;
  }
  const QDir dir(Native(path));
  if (!dir.isReadable()) return false;
  folder_ = CleanFolder(Native(path));

  Dir1->clear();
  QStringList chain;
  for (QDir up(Native(folder_));; ) {
    chain.prepend(QDir::toNativeSeparators(up.absolutePath()));
    if (!up.cdUp()) break;
  }
  int depth = 0;
  auto addItem = [this](const QString& text, const QString& path, int indent) {
    auto* item = new QListWidgetItem(QString(indent * 2, QLatin1Char(' ')) + text, Dir1);
    item->setData(Qt::UserRole, path);
    return item;
  };
  QListWidgetItem* current = nullptr;
  for (const QString& step : chain) {
    const QString shown = depth == 0 ? step : QDir(step).dirName();
    current = addItem(shown, step, depth++);
  }
  for (const QString& sub : QDir(Native(folder_)).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
    addItem(sub, QDir::toNativeSeparators(QDir(Native(folder_)).filePath(sub)), depth);
  }
  Dir1->setCurrentItem(current);
  // Lets the pattern box and the file list follow the new folder; does nothing under listGuard_.
  folderChanged();
  return true;
}

// Blocking textChanged makes patternChanged run exactly once, even when the text is unchanged.
void frmSelectPath::setPatternText(const std::string& text) {
  {
    const QSignalBlocker blocker(txtPattern);
    txtPattern->setText(QString::fromStdString(text));
  }
  patternChanged();
}

// If the folder in the pattern cannot be reached, the file list is left as it was. An empty
// pattern or "*" becomes "*.*".
void frmSelectPath::patternChanged() {
  if (listGuard_) return;
  const PatternRequest request = ParsePatternText(txtPattern->text().toStdString());
  if (!request.folder.empty()) {
    // The guard keeps setFolder's folderChanged from re-entering here.
    listGuard_ = true;
    const bool reached = selectDriveOf(request.folder) && setFolder(request.folder);
    listGuard_ = false;
    if (!reached) return;
  }
  filePattern_ = request.pattern.empty() || request.pattern == "*" ? "*.*" : request.pattern;
  listFiles();
}

void frmSelectPath::folderChanged() {
  if (listGuard_) return;
  const std::string text = txtPattern->text().toStdString();
  const std::string name = SplitPath(text).second;
  if (name != TrimSpaces(text)) {
    setPatternText(name);
  } else {
    patternChanged();
  }
}

void frmSelectPath::listFiles() {
  QStringList filters;
  for (const QString& p : QString::fromStdString(filePattern_).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    // In QDir, "*.*" requires a dot in the name, so "*" is used instead, which also lists files
    // with no extension.
    filters << (p.trimmed() == QLatin1String("*.*") ? QStringLiteral("*") : p.trimmed());
  }
  File1->clear();
  File1->addItems(QDir(Native(folder_)).entryList(filters, QDir::Files, QDir::Name));
}

void frmSelectPath::apply() {
  pathSelected_ = folder_;
  const QList<QListWidgetItem*> selected = File1->selectedItems();
  // Empty when no file is selected; only the first selected entry counts.
  fileSelected_ = selected.isEmpty() ? std::string() : selected.first()->text().toStdString();
  done_ = true;
  accept();
}

}  // namespace qelm
