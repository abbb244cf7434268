/*
 * Starts a program that runs on independently of this one, and reports only whether it could be
 * started.
 */
#include "platform/ui/launch.h"

#include <QProcess>
#include <QStringList>

namespace plat {

bool LaunchProgram(const std::string& program, const std::vector<std::string>& args) {
  if (program.empty()) return false;
  QStringList list;
  for (const std::string& a : args) list << QString::fromStdString(a);
  return QProcess::startDetached(QString::fromStdString(program), list);
}

}  // namespace plat
