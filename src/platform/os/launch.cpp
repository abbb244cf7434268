/*
 * Finds a program in the PATH folders and starts programs detached, so the caller does not wait
 * for them to end.
 */
#include "platform/os/launch.h"

#include <unistd.h>

#include <QProcess>
#include <QStringList>

#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace plat {

bool LaunchProgram(const std::string& program, const std::vector<std::string>& args) {
  if (program.empty()) return false;
  QStringList list;
  for (const std::string& a : args) list << QString::fromStdString(a);
  return QProcess::startDetached(QString::fromStdString(program), list);
}

std::string FindProgramOnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  // A name with a slash is already a path, so it is not looked up.
  if (!path || program.empty() || program.find('/') != std::string::npos) return {};
  std::stringstream folders(path);
  std::string folder;
  while (std::getline(folders, folder, ':')) {
    if (folder.empty()) continue;  // an empty entry would mean the current folder: never searched
    std::string candidate = folder + "/" + program;
    std::error_code ec;
    // Folders can pass the X_OK test too, hence the file check; with ec, a failed check moves on
    // instead of throwing.
    if (std::filesystem::is_regular_file(candidate, ec) && access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

}  // namespace plat
