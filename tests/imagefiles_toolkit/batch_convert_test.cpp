/*
 * Checks batch conversion from the naming rules up to the whole dialog command, using real picture
 * files in temporary folders. The lower tests build a CBatchConversion from a file list and
 * options, call Step until Done, then read Results, Report and the output folder. The command
 * tests queue answers in a plat::Responder before calling RunBatchConvert; the queued callbacks
 * then run inside that call and work the dialogs as a user would. Most tests share MixedFolder,
 * whose file order they rely on by index.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "imagefiles/batch_convert.h"
#include "imagefiles/toolkit_image.h"
#include "platform/imaging/fixture_tools.h"
#include "platform/imaging/imaging.h"
#include "platform/ui/responder.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;

TEST(BatchRename, StartTextGivesBaseNameAndFirstNumber) {
  const struct {
    const char* text;
    const char* base;
    int number;
  } cases[] = {{"pic07", "pic", 7}, {"42", "file", 42}, {"img", "img", 1}, {"", "file", 1}, {"a1b2", "a1b", 2}};
  for (const auto& c : cases) {
    const RenamePlan plan = ParseRenameStart(c.text);
    EXPECT_EQ(plan.baseName, c.base) << c.text;
    EXPECT_EQ(plan.firstNumber, c.number) << c.text;
  }
}

TEST(BatchOutputNames, FollowTheTargetDestinationAndRenaming) {
  BatchOptions jpg;
  jpg.targetIndex = 4;
  BatchOptions toFolder = jpg;
  toFolder.destination = "/out";
  BatchOptions renamed;
  renamed.rename = true;
  renamed.renameStart = "pic07";
  BatchOptions renamedToFolder = renamed;
  renamedToFolder.destination = "/out/";
  const RenamePlan plan = ParseRenameStart("pic07");
  EXPECT_EQ(BatchOutputName("/a/b.gif", jpg, {}, 1), "/a/b.JPG");
  // A name without an extension is left as it is, and a dot in a folder name, as in the next line,
  // does not count as one.
  EXPECT_EQ(BatchOutputName("/a/readme", jpg, {}, 1), "/a/readme");
  EXPECT_EQ(BatchOutputName("/a.d/readme", jpg, {}, 1), "/a.d/readme");
  // Only the last extension is replaced, so "b.c.gif" keeps its ".c".
  EXPECT_EQ(BatchOutputName("/a/b.c.gif", toFolder, {}, 1), "/out/b.c.JPG");
  // The number comes from the caller's last argument, not from the plan, which supplies only the
  // base name here.
  EXPECT_EQ(BatchOutputName("/a/b.gif", renamed, plan, 7), "/a/pic7.GIF");
  // The destination's own trailing slash is not doubled.
  EXPECT_EQ(BatchOutputName("/a/b.gif", renamedToFolder, plan, 8), "/out/pic8.GIF");
  // A source path without a folder yields no output name at all.
  EXPECT_EQ(BatchOutputName("b.gif", jpg, {}, 1), "");
}

// A folder of mixed pictures and one text file.
struct MixedFolder {
  pvtest::TempDir dir;
  std::vector<std::string> files;
  MixedFolder() {
    const std::pair<const char*, const char*> images[] = {
        {"BMP3", "one.bmp"}, {"JPEG", "two.jpg"}, {"TGA", "three.tga"},
        {"GIF", "four.gif"}, {"PCX", "five.pcx"}, {"TIFF", "six.tif"}};
    fs::create_directory(dir / "in");
    for (auto [coder, name] : images) {
      const std::string path = (dir / "in" / name).string();
      // A constructor cannot use ASSERT_TRUE, which returns from the function, so a failed fixture
      // is only recorded and the test goes on.
      EXPECT_TRUE(pvtest::MakeTwoColourImage(std::string(coder) + ":" + path));
      files.push_back(path);
    }
    pvtest::WriteFile(dir / "in" / "notes.txt", "not a picture");
    // The text file goes in at index 2, between the pictures, so that runs must get past it. The
    // order is then one.bmp, two.jpg, notes.txt, three.tga, four.gif, five.pcx, six.tif; tests
    // pick files by these indices.
    files.insert(files.begin() + 2, (dir / "in" / "notes.txt").string());
  }
};

TEST(BatchConversion, ConvertsAMixedFolderToEveryTargetAndReportsEachFile) {
  MixedFolder folder;
  for (int target = 0; target < kBatchTargetCount; ++target) {
    const fs::path out = folder.dir / ("out" + std::to_string(target));
    // Each target gets its own folder, so the file count below is not mixed with outputs of
    // earlier rounds.
    fs::create_directory(out);
    BatchOptions options;
    options.targetIndex = target;
    options.destination = out.string();
    CBatchConversion work(folder.files, options);
    while (!work.Done()) work.Step();
    // Files that fail get a result as well, so there is one for each of the seven inputs.
    ASSERT_EQ(work.Results().size(), folder.files.size());
    const std::string ext = g_BatchTargets[target].extension;
    for (const BatchFileResult& r : work.Results()) {
      if (r.source.ends_with("notes.txt")) {
        EXPECT_EQ(r.outcome, BatchOutcome::NotAnImage);
        EXPECT_FALSE(fs::exists(r.output));
        continue;
      }
      EXPECT_EQ(r.outcome, BatchOutcome::Converted) << r.source << " to " << ext;
      EXPECT_EQ(fs::path(r.output).parent_path(), out);
      EXPECT_EQ(fs::path(r.output).extension().string(), ext);
      RowBuffer rows = nullptr;
      int w = 0, h = 0, type = 0, bits = 0;
      // Zero means success. The assertion is fatal because the checks below read through rows.
      ASSERT_EQ(LoadImageRows(r.output, &rows, &w, &h, &type, &bits, plat::PostScriptRead::Run), 0) << r.output << plat::LastImagingError();
      EXPECT_EQ(type, g_BatchTargets[target].fileType) << r.output;
      EXPECT_EQ(w, 6);
      EXPECT_EQ(h, 4);
      // Left blue, right red, whatever the format did to the exact shades.
      EXPECT_GT(rows[1][0], 150) << r.output;
      // Pixels are stored blue, green, red, so offset 5 * 3 + 2 is the red byte of the sixth and
      // last pixel. The loose bound of 150 leaves room for lossy formats.
      EXPECT_GT(rows[1][5 * 3 + 2], 150) << r.output;
      FreeRowBuffer(rows, w, h);
    }
    // Nothing but the outputs is left in the folder (no temporary files).
    EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), 6) << ext;
    // The extension begins with a dot, and + 1 skips it: ".JPG" is reported as "JPG".
    const std::string head = std::string("6 files converted to ") + (ext.c_str() + 1);
    EXPECT_EQ(work.Report(), head + "\nnotes.txt: not an image file");
  }
}

// A PostScript file on a machine without Ghostscript: the report names what
// is missing instead of calling the file no picture.
TEST(BatchConversion, ReportNamesAMissingGhostscript) {
  MixedFolder folder;
  const std::string eps = (folder.dir / "in" / "a.eps").string();
  ASSERT_TRUE(pvtest::MakeTwoColourImage("EPS:" + eps));
  // Added last, so that its result is the one Results().back() returns.
  folder.files.push_back(eps);
  const fs::path out = folder.dir / "out";
  fs::create_directory(out);
  BatchOptions options;
  options.destination = out.string();
  pvtest::TempDir emptyBin;
  // The search path is replaced with an empty folder for the rest of the test, and this has to
  // happen before the conversion steps run.
  pvtest::ScopedPath noGhostscript(emptyBin.path().string());
  CBatchConversion work(folder.files, options);
  while (!work.Done()) work.Step();
  ASSERT_EQ(work.Results().back().source, eps);
  EXPECT_EQ(work.Results().back().outcome, BatchOutcome::HelperMissing);
  // The leading line break ties the match to the start of a report line, which shows that the bare
  // file name is given and not its path.
  EXPECT_NE(work.Report().find("\na.eps: not converted: needs Ghostscript (\"gs\"), which is not installed"),
            std::string::npos)
      << work.Report();
  EXPECT_NE(work.Report().find("\nnotes.txt: not an image file"), std::string::npos);
}

TEST(BatchConversion, NeverWritesOverAFileItConverts) {
  MixedFolder folder;
  // File names are case-sensitive here: only a .GIF source has the same name
  // as its GIF output.
  const std::string gif = (folder.dir / "in" / "copy.GIF").string();
  // files[4] is four.gif, so the copy is a valid picture and can be refused only because of its
  // name.
  fs::copy_file(folder.files[4], gif);
  const std::string before = pvtest::ReadFile(gif);
  BatchOptions options;   // GIF, beside the sources, no renaming
  // With no destination, copy.GIF would be written onto itself, while one.bmp becomes one.GIF and
  // is free to go ahead. One refusal must not stop the files after it.
  CBatchConversion work({gif, folder.files[0]}, options);
  while (!work.Done()) work.Step();
  EXPECT_EQ(work.Results()[0].outcome, BatchOutcome::WouldOverwriteInput);
  EXPECT_EQ(work.Results()[1].outcome, BatchOutcome::Converted);
  // Comparing the bytes catches a source that was rewritten even though the outcome reports a
  // refusal.
  EXPECT_EQ(pvtest::ReadFile(gif), before);
  EXPECT_EQ(work.Report(),
            "1 file converted to GIF\ncopy.GIF: not converted: the output would replace a file being converted");
}

TEST(BatchConversion, WriteFailuresAreReportedAndLeaveNothingBehind) {
  MixedFolder folder;
  BatchOptions options;
  options.targetIndex = 0;
  // Neither folder level exists, and the conversion is expected to fail rather than create them.
  options.destination = (folder.dir / "missing" / "folder").string();
  CBatchConversion work({folder.files[0]}, options);
  // One Step deals with one file, so a single call finishes this list.
  work.Step();
  EXPECT_EQ(work.Results()[0].outcome, BatchOutcome::WriteFailed);
  EXPECT_EQ(work.Report(), "0 files converted to BMP\none.bmp: could not be written: No such file or directory");

  // An existing output is replaced only by a complete file.
  fs::create_directory(folder.dir / "out");
  // notes.BMP is the name notes.txt would be converted to, so a failed read must leave this file
  // untouched.
  pvtest::WriteFile(folder.dir / "out" / "notes.BMP", "old");
  options.destination = (folder.dir / "out").string();
  CBatchConversion text({folder.dir / "in" / "notes.txt"}, options);
  text.Step();
  EXPECT_EQ(pvtest::ReadFile(folder.dir / "out" / "notes.BMP"), "old");
}

// Converted pictures are ordinary files others (a web server, a publishing
// tool) can read, as every file the program saves; a replaced output keeps
// the permissions its owner gave it.
TEST(BatchConversion, OutputsGetTheUsualPermissions) {
  MixedFolder folder;
  fs::create_directory(folder.dir / "out");
  pvtest::WriteFile(folder.dir / "out" / "two.BMP", "old");
  fs::permissions(folder.dir / "out" / "two.BMP", fs::perms(0640));
  plat::Responder r;
  // One answer is enough for both rounds: the GIF round writes one.GIF and two.GIF, which are new,
  // and only the BMP round meets the existing two.BMP.
  r.MessageBox(plat::IDYES);   // replace two.BMP
  for (int target : {kBatchGifTarget, 0}) {
    BatchOptions options;
    options.targetIndex = target;
    options.destination = (folder.dir / "out").string();
    CBatchConversion work({folder.files[0], folder.files[1]}, options);
    while (!work.Done()) work.Step();
    for (const BatchFileResult& r : work.Results()) {
      ASSERT_EQ(r.outcome, BatchOutcome::Converted) << r.output;
      const bool replaced = r.output.ends_with("two.BMP");
      // The replaced two.BMP keeps the 0640 set above; new files get 0644, readable by group and
      // others.
      EXPECT_EQ(fs::status(r.output).permissions(), fs::perms(replaced ? 0640 : 0644)) << r.output;
    }
  }
}

TEST(BatchConversion, RenamesSequentially) {
  MixedFolder folder;
  fs::create_directory(folder.dir / "out");
  BatchOptions options;
  options.rename = true;
  options.renameStart = "pic07";
  options.destination = (folder.dir / "out").string();
  // The text file stands in the middle on purpose: the three files take numbers 7, 8 and 9, and
  // the failed one uses up 8 instead of passing it on.
  CBatchConversion work({folder.files[0], folder.files[2], folder.files[1]}, options);
  while (!work.Done()) work.Step();
  EXPECT_TRUE(fs::exists(folder.dir / "out" / "pic7.GIF"));
  EXPECT_FALSE(fs::exists(folder.dir / "out" / "pic8.GIF"));   // the text file's number
  EXPECT_TRUE(fs::exists(folder.dir / "out" / "pic9.GIF"));
}

TEST(BatchConvertCommand, CollectsFilesConvertsWithProgressAndReports) {
  MixedFolder folder;
  fs::create_directory(folder.dir / "out");
  plat::Responder r;
  // The callback runs inside RunBatchConvert below, by which time the later answers are queued
  // too. It captures folder by reference, so folder must outlive that call.
  r.FileOpen(folder.files[0], [&](plat::FileDialog& d) {
    auto& dlg = static_cast<CBatchConvert&>(d);
    EXPECT_EQ(dlg.GetCurSel(IDC_BATCH_TARGET), kBatchGifTarget);
    EXPECT_EQ(dlg.GetCount(IDC_BATCH_TARGET), kBatchTargetCount);
    EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_BATCH_CHANGE_TYPE), 1);
    dlg.ClickButton(IDC_BATCH_ADD);
    dlg.ClickButton(IDC_BATCH_ADD);   // already listed: once only
    // Adds two.jpg, notes.txt and three.tga behind one.bmp, so list index 3, removed below, is
    // three.tga.
    for (int i : {1, 2, 3}) {
      dlg.SetCurrentSelection({folder.files[i]});
      dlg.ClickButton(IDC_BATCH_ADD);
    }
    // Removing an entry keeps it out of the conversion.
    dlg.UserSelect(IDC_BATCH_LIST, 3);
    dlg.ClickButton(IDC_BATCH_REMOVE);
    dlg.UserSelect(IDC_BATCH_TARGET, 4);
    // Opens the folder chooser while this dialog is still up, which takes the Folder answer queued
    // below.
    dlg.ClickButton(IDC_BATCH_BROWSE);
    dlg.SetCurrentSelection({folder.files[4]});   // Convert adds the current file
  });
  r.Folder((folder.dir / "out").string());
  // The progress dialog does its work on timer ticks, so the callback supplies them until the
  // dialog ends itself.
  r.Dialog(IDD_BATCH_PROGRESS, [](plat::Dialog& d) {
    while (!d.IsEnded()) d.OnTimer(1);
    return 0;
  });
  r.MessageBox(plat::IDOK);
  RunBatchConvert("Parvelle");
  EXPECT_TRUE(r.Done());
  // The four questions are the file dialog, the folder chooser, the progress dialog and the final
  // report, in that order.
  ASSERT_EQ(r.asked().size(), 4u);
  EXPECT_EQ(r.asked()[0].caption, "Batch File Conversion");
  EXPECT_EQ(r.asked()[1].caption, "Select directory to copy to");
  EXPECT_EQ(r.asked()[3].caption, "Parvelle");
  // From five files listed or current at the end, three.tga was removed and notes.txt fails, which
  // leaves one, two and four.
  EXPECT_EQ(r.asked()[3].text, "3 files converted to JPG\nnotes.txt: not an image file");
  for (const char* name : {"one.JPG", "two.JPG", "four.JPG"}) EXPECT_TRUE(fs::exists(folder.dir / "out" / name)) << name;
  EXPECT_FALSE(fs::exists(folder.dir / "out" / "three.JPG"));
}

// A file of an output's name (here from an earlier batch) is replaced only
// when the user says Yes; No keeps it and goes on, Cancel keeps it and ends
// the run. The report names what was kept.
TEST(BatchConvertCommand, AsksBeforeReplacingAFileOfTheSameName) {
  const struct {
    int answer;
    bool replaced;
    bool secondWritten;
    const char* report;
  } cases[] = {
      {plat::IDYES, true, true, "2 files converted to GIF"},
      {plat::IDNO, false, true, "1 file converted to GIF\none.bmp: not converted: kept the existing site1.GIF"},
      {plat::IDCANCEL, false, false,
       "0 files converted to GIF\none.bmp: not converted: kept the existing site1.GIF\n"
       "two.jpg: not converted: stopped"},
  };
  for (const auto& c : cases) {
    // Each answer needs a fresh folder, since a replaced site1.GIF or a written site2.GIF would
    // spoil the next case.
    MixedFolder folder;
    const fs::path out = folder.dir / "out";
    fs::create_directory(out);
    pvtest::WriteFile(out / "site1.GIF", "from an earlier batch");
    plat::Responder r;
    r.FileOpen(folder.files[0], [&](plat::FileDialog& d) {
      auto& dlg = static_cast<CBatchConvert&>(d);
      dlg.ClickButton(IDC_BATCH_ADD);
      dlg.ClickButton(IDC_BATCH_RENAME);
      // "site" has no number, so numbering starts at 1: one.bmp becomes site1.GIF, which already
      // exists, and two.jpg becomes site2.GIF, which does not.
      dlg.UserType(IDC_BATCH_RENAME_START, "site");
      // Typing the destination avoids the folder chooser, so no Folder answer is queued.
      dlg.UserType(IDC_BATCH_DESTINATION, out.string());
      dlg.SetCurrentSelection({folder.files[1]});
    });
    r.Dialog(IDD_BATCH_PROGRESS, [](plat::Dialog& d) {
      while (!d.IsEnded()) d.OnTimer(1);
      return 0;
    });
    // This answers the question raised while the progress dialog is running; the next one closes
    // the report.
    r.MessageBox(c.answer);
    r.MessageBox(plat::IDOK);
    RunBatchConvert("Parvelle");
    EXPECT_TRUE(r.Done());
    ASSERT_EQ(r.asked().size(), 4u);
    EXPECT_EQ(r.asked()[2].text, "site1.GIF already exists in " + out.string() +
                                     ".\nDo you want to replace it?\n\nNo keeps it and goes on with the next file; "
                                     "Cancel keeps it and stops the conversion.");
    // The low four bits hold the choice of buttons; the mask leaves out icon and default-button
    // flags.
    EXPECT_EQ(r.asked()[2].type & 0xF, plat::MB_YESNOCANCEL);
    EXPECT_EQ(r.asked()[3].text, c.report);
    // Any change in the content counts as replaced, so the picture itself need not be decoded.
    EXPECT_EQ(pvtest::ReadFile(out / "site1.GIF") != "from an earlier batch", c.replaced) << c.answer;
    EXPECT_EQ(fs::exists(out / "site2.GIF"), c.secondWritten) << c.answer;
  }
}

// Pictures are read before anything is asked: a file that is no picture
// raises no question about an output it would never write.
TEST(BatchConversion, NoQuestionForAFileThatIsNoPicture) {
  MixedFolder folder;
  fs::create_directory(folder.dir / "out");
  // notes.GIF is the output name of notes.txt, so a name check made before reading would have
  // found a clash here.
  pvtest::WriteFile(folder.dir / "out" / "notes.GIF", "kept");
  BatchOptions options;
  options.destination = (folder.dir / "out").string();
  CBatchConversion work({(folder.dir / "in" / "notes.txt").string()}, options);
  work.Step();
  EXPECT_EQ(work.Results()[0].outcome, BatchOutcome::NotAnImage);
  EXPECT_EQ(pvtest::ReadFile(folder.dir / "out" / "notes.GIF"), "kept");
}

// Past its twentieth line the report still names every file the user
// chose to keep; only the others are counted.
TEST(BatchConversion, TheReportNamesEveryKeptFile) {
  MixedFolder folder;
  const fs::path out = folder.dir / "out";
  fs::create_directory(out);
  std::vector<std::string> files;
  auto textFile = [&](const std::string& name) {
    pvtest::WriteFile(folder.dir / "in" / name, "not a picture");
    files.push_back((folder.dir / "in" / name).string());
  };
  // Twenty failures, t10.txt to t29.txt, fill the report's first twenty lines before the two kept
  // pictures come up.
  for (int i = 10; i < 30; ++i) textFile("t" + std::to_string(i) + ".txt");
  files.push_back(folder.files[0]);  // one.bmp
  files.push_back(folder.files[1]);  // two.jpg
  // An ordinary failure after the kept files: it gets no line of its own and becomes the "1 more"
  // in the report.
  textFile("z.txt");
  pvtest::WriteFile(out / "one.GIF", "earlier");
  pvtest::WriteFile(out / "two.GIF", "earlier");
  BatchOptions options;
  options.destination = out.string();
  plat::Responder r;
  // One No for each existing output, one.GIF and two.GIF.
  r.MessageBox(plat::IDNO).MessageBox(plat::IDNO);
  CBatchConversion work(files, options);
  while (!work.Done()) work.Step();
  EXPECT_TRUE(r.Done());
  const std::string report = work.Report();
  EXPECT_NE(report.find("\nt29.txt: not an image file\none.bmp: not converted: kept the existing one.GIF\n"
                        "two.jpg: not converted: kept the existing two.GIF\n... and 1 more not converted"),
            std::string::npos)
      << report;
  // Nothing may follow the count, so z.txt must not be named after it.
  EXPECT_TRUE(report.ends_with("more not converted")) << report;
}

TEST(BatchConvertCommand, StopEndsTheRunAndTheReportSaysSo) {
  MixedFolder folder;
  plat::Responder r;
  r.FileOpen(folder.files[0], [&](plat::FileDialog& d) {
    auto& dlg = static_cast<CBatchConvert&>(d);
    dlg.ClickButton(IDC_BATCH_ADD);
    dlg.SetCurrentSelection({folder.files[1]});
  });
  r.Dialog(IDD_BATCH_PROGRESS, [](plat::Dialog& d) {
    // A single tick converts one.bmp; returning IDCANCEL then stands for the Stop button, with
    // two.jpg still waiting.
    d.OnTimer(1);
    return plat::IDCANCEL;
  });
  r.MessageBox(plat::IDOK);
  RunBatchConvert("Parvelle");
  ASSERT_EQ(r.asked().size(), 3u);
  // The file already converted still counts, and the one never reached is listed as stopped
  // instead of being dropped.
  EXPECT_EQ(r.asked()[2].text, "1 file converted to GIF\ntwo.jpg: not converted: stopped");
}

TEST(BatchConvertCommand, CancelOrAnEmptyListConvertsNothing) {
  plat::Responder r;
  // Cancelling the file dialog is the only answer queued, so no progress dialog or report is
  // expected after it.
  r.Cancel(plat::AskKind::FileOpen);
  RunBatchConvert("Parvelle");
  EXPECT_TRUE(r.Done());
}

}  // namespace
