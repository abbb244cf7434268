// Reading the command line: files, print requests and the switches of
// embedded and automated starts.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/command_line.h"

namespace {

using C = CommandLineInfo;

TEST(CommandLine, ReadsFilesAndSwitches) {
  // With two files the first is kept. Switches match in either case, after "/", "-" or "--", and
  // as whole words: "/print" is not taken for "/p". "/Embedding" alone opens nothing, but with a
  // file the command becomes FileOpen and the flag stays set.
  struct Case {
    std::vector<std::string> args;
    C::ShellCommand command;
    std::string file;
    bool embedded, automated;
  } cases[] = {
      {{}, C::FileNew, "", false, false},
      {{"/tmp/a.htm"}, C::FileOpen, "/tmp/a.htm", false, false},
      {{"/tmp/a.htm", "/tmp/b.htm"}, C::FileOpen, "/tmp/a.htm", false, false},
      {{"/p", "/tmp/a.htm"}, C::FilePrint, "/tmp/a.htm", false, false},
      {{"-P", "/tmp/a.htm"}, C::FilePrint, "/tmp/a.htm", false, false},
      {{"/Embedding"}, C::FileNothing, "", true, false},
      {{"/AUTOMATION"}, C::FileNothing, "", false, true},
      {{"--automation"}, C::FileNothing, "", false, true},
      {{"/Embedding", "/tmp/a.htm"}, C::FileOpen, "/tmp/a.htm", true, false},
      {{"/dde"}, C::FileDDE, "", false, false},
      {{"/Unregserver"}, C::AppUnregister, "", false, false},
      {{"/tmp/x/../a.htm"}, C::FileOpen, "/tmp/a.htm", false, false},
      {{"/print"}, C::FileOpen, "/print", false, false},  // an unknown '/' word is a path
  };
  for (const auto& c : cases) {
    // Adds the arguments to a failure message, since the checks below are the same for every row.
    SCOPED_TRACE(::testing::PrintToString(c.args));
    C info = ParseCommandLine(c.args);
    EXPECT_EQ(info.m_nShellCommand, c.command);
    EXPECT_EQ(info.m_strFileName, c.file);
    EXPECT_EQ(info.m_bRunEmbedded, c.embedded);
    EXPECT_EQ(info.m_bRunAutomated, c.automated);
  }
}

TEST(CommandLine, MakesRelativeNamesAbsoluteAndReadsPrinterFields) {
  C info = ParseCommandLine({"page.htm"});
  // The expected path is built from the current directory at run time, so the test works wherever
  // it is started.
  EXPECT_EQ(info.m_strFileName, (std::filesystem::current_path() / "page.htm").string());
  // "/pt" reads the words after it by position: file, printer, driver, port.
  info = ParseCommandLine({"/pt", "/tmp/a.htm", "Printer", "Driver", "Port"});
  EXPECT_EQ(info.m_nShellCommand, C::FilePrintTo);
  EXPECT_EQ(info.m_strPrinterName, "Printer");
  EXPECT_EQ(info.m_strDriverName, "Driver");
  EXPECT_EQ(info.m_strPortName, "Port");
}

}  // namespace
