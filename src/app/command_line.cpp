/*
 * Turns the argument list into one shell command plus the file and printer names that go with it.
 * Each argument is first tried as a switch and otherwise taken as a name. The command is settled
 * only after the loop, so a switch works before or after the file.
 */
#include "app/command_line.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string_view>

namespace {

std::string Lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

// The switch word without its '-' or '/', or empty when `arg` is no switch.
std::string SwitchWord(const std::string& arg) {
  static const char* const kSlashWords[] = {"embedding", "automation", "p", "pt", "dde", "unregister",
                                           "unregserver"};
  // Both "-pt" and "--pt" give "pt". An unknown word after '-' is returned as well, so the parser
  // ignores it instead of opening it as a file.
  if (arg.size() > 1 && arg[0] == '-') return Lower(std::string_view(arg).substr(arg[1] == '-' ? 2 : 1));
  // After '/' only the listed words count, which lets an absolute path such as /home/a.htm pass as
  // a file name.
  if (arg.size() > 1 && arg[0] == '/') {
    std::string word = Lower(std::string_view(arg).substr(1));
    for (const char* known : kSlashWords)
      if (word == known) return word;
  }
  return {};
}

std::string Absolute(const std::string& path) {
  // With the error code nothing is thrown; on failure the path stays as it was given.
  std::error_code ec;
  auto abs = std::filesystem::absolute(path, ec);
  return ec ? path : abs.lexically_normal().string();
}

}  // namespace

CommandLineInfo ParseCommandLine(const std::vector<std::string>& args) {
  CommandLineInfo info;
  bool print = false, printTo = false;
  int printToParams = 0;  // printer, driver and port follow the file after /pt
  for (const std::string& arg : args) {
    std::string word = SwitchWord(arg);
    if (word.empty()) {
      if (info.m_strFileName.empty()) {
        info.m_strFileName = Absolute(arg);
      } else if (printTo && printToParams < 3) {
        // For "/pt a.htm P D L" the file is a.htm, then P, D and L fill printer, driver and port
        // in turn; further names are dropped.
        std::string* fields[] = {&info.m_strPrinterName, &info.m_strDriverName, &info.m_strPortName};
        *fields[printToParams++] = arg;
      }
      continue;
    }
    if (word == "embedding") {
      info.m_bRunEmbedded = true;
    } else if (word == "automation") {
      info.m_bRunAutomated = true;
    } else if (word == "p") {
      print = true;
    } else if (word == "pt") {
      printTo = true;
    } else if (word == "dde") {
      info.m_nShellCommand = CommandLineInfo::FileDDE;
    } else if (word == "unregister" || word == "unregserver") {
      info.m_nShellCommand = CommandLineInfo::AppUnregister;
    }
  }
  // A file changes the command only while it is still FileNew, so /dde and /unregister win over
  // it, and /pt wins over /p.
  if (info.m_nShellCommand == CommandLineInfo::FileNew && !info.m_strFileName.empty())
    info.m_nShellCommand = printTo ? CommandLineInfo::FilePrintTo
                           : print ? CommandLineInfo::FilePrint
                                   : CommandLineInfo::FileOpen;
  if (info.m_bRunEmbedded || info.m_bRunAutomated) {
    if (info.m_nShellCommand == CommandLineInfo::FileNew) info.m_nShellCommand = CommandLineInfo::FileNothing;
  }
  return info;
}
