// Batch conversion of image files to one target format: the options
// dialog, the conversion itself (one file per step, so a progress dialog
// can keep the window alive and stop between files) and the command.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/common_dialogs.h"

// Targets, by index of the dialog's drop-down list.
struct BatchTarget {
  const char* listText;
  const char* extension;
  int fileType;
  int bitsPerPixel;
  bool interlaced;
};
constexpr int kBatchTargetCount = 8;
extern const BatchTarget g_BatchTargets[kBatchTargetCount];
constexpr int kBatchGifTarget = 2;

struct BatchOptions {
  int targetIndex = kBatchGifTarget;
  bool rename = false;
  std::string renameStart;
  std::string destination;
  // BMP, PCX and TIFF files are written with 24 bits while set, else 8.
  bool fullColour = true;
};

// "pic07" gives base "pic" and first number 7; "42" gives "file", 42; "img"
// gives "img", 1; empty gives "file", 1.
struct RenamePlan {
  std::string baseName = "file";
  int firstNumber = 1;
};
RenamePlan ParseRenameStart(std::string_view text);

// Output path of `source` (number: the sequence number when renaming).
// Empty when the source has no folder part.
std::string BatchOutputName(const std::string& source, const BatchOptions& options, const RenamePlan& plan,
                            int number);

// HelperMissing: the file needs an outside program that is not installed
// (Ghostscript for PostScript); the result's `helper` names it. KeptExisting:
// a file of the output's name was there and the user chose to keep it.
enum class BatchOutcome {
  Converted, NotAnImage, HelperMissing, WouldOverwriteInput, KeptExisting, WriteFailed, NoFolder, Stopped
};

struct BatchFileResult {
  std::string source;
  std::string output;
  BatchOutcome outcome = BatchOutcome::Stopped;
  std::string helper;
  // WriteFailed: why, as the system gives it where it gave a reason.
  std::string reason;
};

class CBatchConversion {
 public:
  CBatchConversion(std::vector<std::string> files, BatchOptions options);
  bool Done() const { return m_nNext >= static_cast<int>(m_Files.size()); }
  // Converts the next file. A file already at the output's name is
  // replaced only when the user says so: No keeps it and goes on, Cancel
  // keeps it and stops the run.
  void Step();
  // Marks every file not yet converted as stopped.
  void Stop();
  int Position() const { return m_nNext; }
  int Count() const { return static_cast<int>(m_Files.size()); }
  const std::vector<BatchFileResult>& Results() const { return m_Results; }
  int ConvertedCount() const;
  // The closing message: "%d files converted to %s", then one line for
  // every file that was not converted and why.
  std::string Report() const;

 private:
  BatchOutcome ConvertOne(BatchFileResult& file);
  // Yes, No or Cancel to replacing the file at `output`.
  int AskToReplace(const std::string& output) const;
  bool IsAnInput(const std::string& output) const;
  std::vector<std::string> m_Files;
  BatchOptions m_Options;
  RenamePlan m_Plan;
  int m_nNumber = 1;
  int m_nNext = 0;
  // Cancel was the answer to a question: the run ends after this file.
  bool m_bCancelled = false;
  std::vector<BatchFileResult> m_Results;
};

// Writes 24-bit rows (top row first) as the target's format through a
// temporary file renamed over `output` on success. True when written;
// otherwise errno is as WriteImageFile leaves it.
bool WriteBatchOutput(const std::string& output, unsigned char** rows, int width, int height,
                      const BatchTarget& target, bool fullColour);

// The dialog of File > Batch Convert Images (template 267).
constexpr int IDD_BATCH_CONVERT = 267;
constexpr int IDC_BATCH_LIST = 1398, IDC_BATCH_CHANGE_TYPE = 1399, IDC_BATCH_TARGET = 1400,
              IDC_BATCH_RENAME = 1401, IDC_BATCH_RENAME_START = 1402, IDC_BATCH_ADD = 1404,
              IDC_BATCH_DESTINATION = 1405, IDC_BATCH_BROWSE = 1406, IDC_BATCH_REMOVE = 1498;

class CBatchConvert : public plat::FileDialog {
 public:
  CBatchConvert(bool openDialog, std::string defaultExt, std::string fileName, unsigned flags, std::string filter);

  bool OnInitDialog() override;
  void OnCommand(int id, int notifyCode) override;
  // Runs the dialog; on Convert the current file joins the list as Add does.
  int DoModal() override;
  void OnAdd();
  void OnRemove();
  void OnBrowse();
  void OnFileNameOK();
  BatchOptions Options() const;

  std::vector<std::string> m_FileList;
  int m_nChangeType = 1;
  int m_nRename = 0;
  std::string m_strDestination;
  std::string m_strRenameStart;
  int m_nTargetIndex = 0;
  int m_nFullColour = 1;
};

// Progress of a running conversion (template 9001): converts one file per
// timer tick; Stop ends the run between files.
constexpr int IDD_BATCH_PROGRESS = 9001;
constexpr int IDC_BATCH_PROGRESS_BAR = 9002, IDC_BATCH_PROGRESS_TEXT = 9003;

class CBatchProgressDlg : public plat::Dialog {
 public:
  explicit CBatchProgressDlg(CBatchConversion& work);
  bool OnInitDialog() override;
  void OnTimer(int timerId) override;
  void OnCancel() override;

 private:
  void ShowProgress();
  CBatchConversion& m_Work;
};

// File > Batch Convert Images: the dialog, the conversion with its progress
// and the closing report, with `caption` on the message box.
void RunBatchConvert(const std::string& caption);
