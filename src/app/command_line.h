#pragma once
// The command line as the program reads it: a file to open (or print), or
// the switches of embedded and automated starts.

#include <string>
#include <vector>

struct CommandLineInfo {
  enum ShellCommand { FileNew, FileOpen, FilePrint, FilePrintTo, FileDDE, AppUnregister, FileNothing };

  ShellCommand m_nShellCommand = FileNew;
  std::string m_strFileName;     // absolute when the command names a file
  std::string m_strPrinterName;  // /pt: printer, driver and port
  std::string m_strDriverName;
  std::string m_strPortName;
  bool m_bRunEmbedded = false;
  bool m_bRunAutomated = false;
};

// Reads the arguments after the program name. Switches start with '-' or
// are one of the known '/' words (/Embedding, /Automation, /p, /pt, /dde,
// /Unregister, /Unregserver, any case); every other argument names a file,
// the first one counting. Relative file names are made absolute against
// the current folder.
CommandLineInfo ParseCommandLine(const std::vector<std::string>& args);
