// The main of every test program: the outside programs it runs are there,
// Qt's offscreen platform and a private HOME and XDG_CONFIG_HOME, so
// settings never leak between test programs or into the user's own; a
// dialog nobody scripted fails the test instead of waiting forever.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/ui/responder.h"
#include "support/required_programs.h"

int main(int argc, char** argv) {
  if (const std::string missing = pvtest::MissingProgramsLine(pvtest::kRequiredPrograms); !missing.empty()) {
    std::fprintf(stderr, "%s: %s\n", argv[0], missing.c_str());
    return 1;
  }
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  std::string home = "/tmp/pvhome-XXXXXX";
  if (!mkdtemp(home.data())) return 2;
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
  setenv("TMPDIR", home.c_str(), 1);
  std::filesystem::create_directories(home + "/.config");
  const std::string runtime = home + "/runtime";
  std::filesystem::create_directory(runtime);
  std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
  setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);

  int rc;
  {
    QApplication app(argc, argv);
    plat::Responder::UseTestRules();
    testing::InitGoogleTest(&argc, argv);
    rc = RUN_ALL_TESTS();
  }
  std::error_code ignored;
  std::filesystem::remove_all(home, ignored);
  return rc;
}
