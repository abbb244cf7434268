#include "support/required_programs.h"

#include <algorithm>
#include <sstream>

#include "platform/os/launch.h"

namespace pvtest {

const std::vector<OutsideProgram>& KnownOutsidePrograms() {
  static const std::vector<OutsideProgram> programs = {
      {"gm", "graphicsmagick"},     // fixtures, and the peer our imaging library is checked against
      {"gs", "ghostscript"},        // GraphicsMagick runs it to read PostScript
      {"ffmpeg", "ffmpeg"},         // video fixtures
      {"gifsicle", "gifsicle"},     // GIF peer
      {"pdftoppm", "poppler-utils"},  // printed pages as pictures
      {"pdfinfo", "poppler-utils"},
      {"python3", "python3"},       // the loopback HTTP and FTP servers
      {"Xvfb", "xvfb"},             // a display server the program loses while running
  };
  return programs;
}

namespace {

std::string Joined(const std::vector<std::string>& items, const char* separator) {
  std::string text;
  for (const std::string& item : items) text += (text.empty() ? "" : separator) + item;
  return text;
}

}  // namespace

std::string MissingProgramsLine(std::string_view programs) {
  std::istringstream names{std::string(programs)};
  std::vector<std::string> missing, packages, unknown;
  for (std::string name; names >> name;) {
    const OutsideProgram* known = nullptr;
    for (const OutsideProgram& p : KnownOutsidePrograms())
      if (name == p.program) known = &p;
    if (!known) {
      unknown.push_back(name);
    } else if (plat::FindProgramOnPath(name).empty()) {
      missing.push_back(name);
      if (std::find(packages.begin(), packages.end(), known->package) == packages.end())
        packages.push_back(known->package);
    }
  }
  if (!unknown.empty())
    return "no package known for program " + Joined(unknown, ", ") +
           ": add it to tests/support/required_programs.cpp and scripts/install-deps";
  if (missing.empty()) return {};
  return std::string("missing program") + (missing.size() > 1 ? "s " : " ") + Joined(missing, ", ") +
         ": install package" + (packages.size() > 1 ? "s " : " ") + Joined(packages, " ") + " (scripts/install-deps)";
}

}  // namespace pvtest
