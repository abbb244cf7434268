// The check every test program makes first: the outside programs it runs
// are on the PATH, else one line naming the package to install.
#include "support/required_programs.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "support/test_support.h"

namespace {

struct MissingCase {
  const char* programs;    // what the test program names
  const char* installed;   // stand-ins on the PATH
  const char* line;        // the expected line; empty when all are there
};

class MissingProgramsTest : public testing::TestWithParam<MissingCase> {};

TEST_P(MissingProgramsTest, NamesWhatIsMissingAndItsPackage) {
  const MissingCase& c = GetParam();
  pvtest::TempDir bin;
  std::istringstream installed(c.installed);
  for (std::string name; installed >> name;) pvtest::WriteStandInProgram(bin.path(), name);
  pvtest::ScopedPath path(bin.path().string());
  EXPECT_EQ(pvtest::MissingProgramsLine(c.programs), c.line);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MissingProgramsTest,
    testing::Values(
        MissingCase{"", "", ""},
        MissingCase{"gm gs", "gm gs", ""},
        MissingCase{"gm gs", "gm", "missing program gs: install package ghostscript (scripts/install-deps)"},
        MissingCase{"pdftoppm pdfinfo", "",
                    "missing programs pdftoppm, pdfinfo: install package poppler-utils (scripts/install-deps)"},
        MissingCase{"gs gifsicle ffmpeg", "ffmpeg",
                    "missing programs gs, gifsicle: install packages ghostscript gifsicle (scripts/install-deps)"},
        // A name no package is known for stops even where the program is
        // there, so the table (and with it the install script) is kept whole.
        MissingCase{"gm no-such-program", "gm no-such-program",
                    "no package known for program no-such-program: add it to "
                    "tests/support/required_programs.cpp and scripts/install-deps"}));

// The packages the install script names.
std::set<std::string> InstallScriptPackages() {
  const std::string script = pvtest::ReadFile(PV_SOURCE_DIR "/scripts/install-deps");
  const size_t start = script.find("packages=(");
  const size_t end = script.find("\n)", start);
  std::set<std::string> names;
  if (start == std::string::npos || end == std::string::npos) return names;
  std::istringstream lines(script.substr(start + 10, end - start - 10));
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line.substr(0, line.find('#')));
    for (std::string word; words >> word;) names.insert(word);
  }
  return names;
}

TEST(RequiredPrograms, TheInstallScriptInstallsEveryPackage) {
  const std::set<std::string> installed = InstallScriptPackages();
  ASSERT_TRUE(installed.count("graphicsmagick")) << "the package list of scripts/install-deps was not found";
  for (const pvtest::OutsideProgram& p : pvtest::KnownOutsidePrograms())
    EXPECT_TRUE(installed.count(p.package)) << p.package << " (for " << p.program << ") is not in scripts/install-deps";
}

// A whole test program on a machine without its programs: it stops before
// any test with the one line, and a failing status.
TEST(RequiredPrograms, ATestProgramWithoutItsProgramsStopsWithOneLine) {
  pvtest::TempDir dir;
  const std::string err = (dir / "err.txt").string();
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  const std::string command =
      "PATH='" + dir.path().string() + "' '" + self + "' --gtest_filter='*' 2>'" + err + "' >/dev/null";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  const std::string text = pvtest::ReadFile(err);
  EXPECT_TRUE(std::regex_match(text, std::regex(".*test_harness: missing program python3: install package python3 "
                                                "\\(scripts/install-deps\\)\n")))
      << text;
}

}  // namespace
