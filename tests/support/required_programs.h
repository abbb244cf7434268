#pragma once
// The outside programs a test program runs (fixture makers, peers, servers,
// and the helpers our libraries start for us). Each test program names its
// own in its CMakeLists.txt (pv_test ... PROGRAMS); the test main checks
// them once, before any test, so a machine without one gets a single line
// naming the package to install instead of a cascade of failures.
#include <string>
#include <string_view>
#include <vector>

namespace pvtest {

struct OutsideProgram {
  const char* program;
  const char* package;  // the Debian package that installs it
};

// Every outside program any test program may name, with its package;
// scripts/install-deps installs each of these packages.
const std::vector<OutsideProgram>& KnownOutsidePrograms();

// One line for the programs of `programs` (names separated by spaces) that
// are not on the PATH, or that no package is known for; empty when all are
// there.
std::string MissingProgramsLine(std::string_view programs);

// This test program's programs, written by the build (pv_test PROGRAMS).
extern const char* const kRequiredPrograms;

}  // namespace pvtest
