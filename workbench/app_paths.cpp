#include "workbench/app_paths.h"

#include <QCoreApplication>
#include <QFile>

#include "common/paths.h"

namespace qelm {

std::string ApplicationFolder() {
  const QByteArray home = qgetenv("QELM_HOME");
  if (!home.isEmpty()) return home.toStdString();
  return QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString();
}

std::string InApplicationFolder(const std::string& name) { return tralvex::JoinPath(ApplicationFolder(), name); }

std::string HelpFolderName() { return tralvex::JoinPath(kExamplesName, "help"); }

}  // namespace qelm
