#include "workbench/file_dialogs.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>

#include <exception>

#include "tralvex/engine_error.h"
#include "workbench/dialog_service.h"

namespace qelm {

namespace {

QString ToolkitPatterns(const QString& patterns) {
  QStringList out;
  for (const QString& p : patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    const QString trimmed = p.trimmed();
    out << (trimmed == QLatin1String("*.*") ? QStringLiteral("*") : trimmed);
  }
  return out.join(QLatin1Char(' '));
}

// The six values the font dialog shows and returns.
void CopyFontValues(const QFont& from, QFont& to) {
  to.setFamily(from.family());
  if (from.pointSizeF() > 0) {
    to.setPointSizeF(from.pointSizeF());
  } else if (from.pixelSize() > 0) {
    to.setPixelSize(from.pixelSize());
  }
  to.setBold(from.bold());
  to.setItalic(from.italic());
  to.setStrikeOut(from.strikeOut());
  to.setUnderline(from.underline());
}

// The font dialog shows the font's style by name. A font that names none
// (a family alias such as "monospace" does not) would open on the first
// style of the list, an oblique one for some families: it opens on the style
// of the family the font resolves to that matches it.
QFont DialogStart(const QFont& font) {
  const QFontInfo resolved(font);
  QFont start;
  CopyFontValues(font, start);
  for (const QString& style : QFontDatabase::styles(resolved.family())) {
    const QFont candidate = QFontDatabase::font(resolved.family(), style, resolved.pointSize());
    if (candidate.style() == resolved.style() && candidate.weight() == resolved.weight()) {
      start.setStyleName(style);
      break;
    }
  }
  return start;
}

bool SameChoice(const QFont& a, const QFont& b) {
  const QFontInfo x(a);
  const QFontInfo y(b);
  return x.family() == y.family() && x.style() == y.style() && x.weight() == y.weight() &&
         a.pointSizeF() == b.pointSizeF() && a.pixelSize() == b.pixelSize() && a.underline() == b.underline() &&
         a.strikeOut() == b.strikeOut();
}

}  // namespace

QString ToolkitFilter(const std::string& filter) {
  const QStringList parts = QString::fromStdString(filter).split(QLatin1Char('|'));
  QStringList out;
  for (qsizetype i = 0; i < parts.size(); i += 2) {
    const QString patterns = i + 1 < parts.size() ? parts[i + 1] : parts[i];
    QString description = parts[i].trimmed();
    // The description often shows its patterns already; the toolkit adds them.
    const QString shown = QLatin1Char('(') + patterns.trimmed() + QLatin1Char(')');
    if (description.endsWith(shown)) description = description.chopped(shown.size()).trimmed();
    out << description + QStringLiteral(" (") + ToolkitPatterns(patterns) + QLatin1Char(')');
  }
  return out.join(QStringLiteral(";;"));
}

std::string dlg_SelectFileToOpen(const std::string& initialName, const std::string& filter, QWidget* parent) {
  QString chosen;
  try {
    chosen = Dialogs().openFileName(parent, QStringLiteral("Open"), QString::fromStdString(initialName),
                                    ToolkitFilter(filter));
  } catch (const std::exception&) {
    throw tralvex::EngineError(tralvex::kErrEndText, "exception when selecting a file to open ... ");
  }
  return chosen.toStdString();
}

std::string dlg_SelectFileToSave(const std::string& initialName, const std::string& filter, QWidget* parent) {
  QString chosen;
  try {
    chosen = Dialogs().saveFileName(parent, QStringLiteral("Save As"), QString::fromStdString(initialName),
                                    ToolkitFilter(filter));
  } catch (const std::exception&) {
    throw tralvex::EngineError(tralvex::kErrEndText, "exception when selecting a file" + initialName + " ... ");
  }
  return chosen.toStdString();
}

bool dlg_SelectFont(QFont& font, QWidget* parent) {
  const QFont start = DialogStart(font);
  QFont chosen = start;
  if (!Dialogs().chooseFont(parent, chosen)) return false;
  // OK without a change keeps the font exactly, alias and all.
  if (!SameChoice(chosen, start)) CopyFontValues(chosen, font);
  return true;
}

}  // namespace qelm
