// Documents, templates and the document manager: opening, second views,
// already-open detection, saving through the modified-flag prompt, the
// recent-file list and File New.
#include <filesystem>

#include "framework_fixture.h"
#include "platform/ui/responder.h"

namespace fwtest {
namespace {

namespace fs = std::filesystem;
using plat::Responder;

TEST_F(FrameworkTest, OpensDocumentAndSecondViewInAnotherFrame) {
  NoteDoc* doc = Open(MakeNote("a.note", "text"));
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->text, "text");
  EXPECT_EQ(doc->GetTitle(), "a.note");
  ASSERT_EQ(doc->GetViews().size(), 1u);
  EXPECT_EQ(ViewOf(doc)->initialUpdates, 1);

  plat::DocTemplate* t = doc->GetDocTemplate();
  // A second window takes two steps: the frame and its view are created on the existing document,
  // then InitialUpdateFrame gives the view its first update and activates the frame.
  plat::ChildFrame* second = t->CreateNewFrame(doc, FrameOf(ViewOf(doc)));
  ASSERT_NE(second, nullptr);
  t->InitialUpdateFrame(second, doc, true);
  ASSERT_EQ(doc->GetViews().size(), 2u);
  EXPECT_NE(FrameOf(ViewOf(doc, 0)), FrameOf(ViewOf(doc, 1)));
  EXPECT_EQ(app->frame->GetChildFrames().size(), 2u);
  EXPECT_EQ(app->frame->MDIGetActive(), second);
  // Frames of one document are numbered.
  EXPECT_EQ(FrameOf(ViewOf(doc, 0))->GetTitle(), "a.note:1");
  EXPECT_EQ(second->GetTitle(), "a.note:2");

  // An edit reaches every view but the sender, with its hint.
  ViewOf(doc, 0)->hints.clear();
  ViewOf(doc, 1)->hints.clear();
  doc->UpdateAllViews(ViewOf(doc, 0), {7, 3, 42});
  EXPECT_TRUE(ViewOf(doc, 0)->hints.empty());
  ASSERT_EQ(ViewOf(doc, 1)->hints.size(), 1u);
  EXPECT_EQ(ViewOf(doc, 1)->hints[0], (plat::UpdateHint{7, 3, 42}));

  // Window > New Window makes a third.
  EXPECT_TRUE(app->frame->SendCommand(plat::ID_WINDOW_NEW));
  ASSERT_EQ(doc->GetViews().size(), 3u);
  EXPECT_EQ(FrameOf(ViewOf(doc, 2))->GetTitle(), "a.note:3");

  // Closing frames keeps the document while one is left; the last loses its number.
  FrameOf(ViewOf(doc, 2))->OnClose();
  second->OnClose();
  EXPECT_EQ(doc->GetViews().size(), 1u);
  EXPECT_EQ(FrameOf(ViewOf(doc))->GetTitle(), "a.note");
  EXPECT_FALSE(app->GetDocManager().GetDocuments().empty());
}

TEST_F(FrameworkTest, SecondOpenOfSameFileGivesSameDocument) {
  std::string path = MakeNote("same.note");
  NoteDoc* doc = Open(path);
  ASSERT_NE(doc, nullptr);
  // The folder must really exist, since the path below goes through it and back out.
  fs::create_directories(dir / "sub");
  // Another spelling of the same file.
  std::string other = (dir / "sub" / ".." / "." / "same.note").string();
  // Files are compared by what the path leads to, not by its spelling: the open document is
  // activated, and no view or frame is added.
  EXPECT_EQ(Open(other), doc);
  EXPECT_EQ(doc->GetViews().size(), 1u);
  EXPECT_EQ(app->frame->GetChildFrames().size(), 1u);
}

TEST_F(FrameworkTest, MissingFileReportsAndLeavesNothingOpen) {
  Responder r;
  // Queues the answer for the message box to come, so the test does not block on it. Done() then
  // tells that the queued answer was used, which proves that the failure was reported.
  r.MessageBox(plat::IDOK);
  EXPECT_EQ(Open((dir / "gone.note").string()), nullptr);
  EXPECT_TRUE(r.Done());
  EXPECT_TRUE(app->GetDocManager().GetDocuments().empty());
  EXPECT_TRUE(app->frame->GetChildFrames().empty());
}

TEST_F(FrameworkTest, SaveModifiedPromptAnswers) {
  // What each answer must lead to: Yes writes and closes, No closes without writing, Cancel does
  // neither.
  struct Case {
    int answer;
    bool frameStays, saved;
  };
  for (const Case& c : {Case{plat::IDYES, false, true}, Case{plat::IDNO, false, false}, Case{plat::IDCANCEL, true, false}}) {
    SCOPED_TRACE(c.answer);
    // The answer is part of the file name, so each case has a file of its own and cannot find the
    // text of an earlier one.
    std::string path = MakeNote("p" + std::to_string(c.answer) + ".note", "old");
    NoteDoc* doc = Open(path);
    ASSERT_NE(doc, nullptr);
    doc->Edit("+new");
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(FrameOf(ViewOf(doc))->GetTitle(), doc->GetTitle());
    plat::ChildFrame* frame = FrameOf(ViewOf(doc));
    Responder r;
    r.MessageBox(c.answer);
    frame->OnClose();
    ASSERT_EQ(r.asked().size(), 1u);
    EXPECT_EQ(r.asked()[0].text, "Save changes to " + fs::path(path).filename().string() + "?");
    // The low four bits hold the set of buttons; the icon and other flags lie above them.
    EXPECT_EQ(r.asked()[0].type & 0xF, plat::MB_YESNOCANCEL);
    // After Yes or No the document is gone and doc must not be used any more, so the result is
    // read from the manager and from the file.
    auto docs = app->GetDocManager().GetDocuments();
    EXPECT_EQ(!docs.empty(), c.frameStays);
    EXPECT_EQ(pvtest::ReadFile(path), c.saved ? "old+new" : "old");
    if (c.frameStays) {
      EXPECT_TRUE(doc->IsModified());
      // Clearing the flag lets the frame close without another question, for which no answer is
      // queued, and leaves nothing open for the next test step.
      doc->SetModifiedFlag(false);
      frame->OnClose();
    }
  }
}

TEST_F(FrameworkTest, FailedSaveKeepsDocumentModifiedAndOpen) {
  NoteDoc* doc = Open(MakeNote("f.note", "old"));
  ASSERT_NE(doc, nullptr);
  doc->Edit("x");
  doc->failSave = true;
  Responder r;
  r.MessageBox(plat::IDYES).MessageBox(plat::IDOK);  // save? yes; then the failure message
  FrameOf(ViewOf(doc))->OnClose();
  EXPECT_TRUE(r.Done());
  EXPECT_TRUE(doc->IsModified());
  EXPECT_EQ(app->GetDocManager().GetDocuments().size(), 1u);
  // The failed save must leave the old content on disk, as the edited text now exists in the open
  // document alone.
  EXPECT_EQ(pvtest::ReadFile(dir / "f.note"), "old");
}

TEST_F(FrameworkTest, SaveAsOfUntitledAsksForName) {
  plat::DocTemplate* t = app->GetDocManager().GetTemplates().front().get();
  // An empty path asks the template for a new document. It gets a title from the template's name
  // and a number, here Note1, but no path.
  auto* doc = static_cast<NoteDoc*>(t->OpenDocumentFile(""));
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->GetTitle(), "Note1");
  doc->Edit("fresh");
  std::string target = (dir / "fresh.note").string();
  Responder r;
  r.FileSave(target);
  // A document without a path cannot be saved in place, so plain Save asks for a file name and
  // uses the queued answer.
  EXPECT_TRUE(FrameOf(ViewOf(doc))->SendCommand(plat::ID_FILE_SAVE));
  EXPECT_EQ(pvtest::ReadFile(target), "fresh");
  EXPECT_EQ(doc->GetPathName(), target);
  EXPECT_FALSE(doc->IsModified());
  // Saving under a new name counts as using the file, so it goes to the front of the recent list.
  EXPECT_EQ(app->GetDocManager().GetRecentFiles().front(), target);
}

TEST_F(FrameworkTest, TemplateChosenByExtensionWithoutCase) {
  // The memo template claims ".MEMO"; anything unclaimed goes to the first template.
  app->AddDocTemplate(plat::DocTemplate::Make<NoteDoc, NoteFrame, NoteView>(kMemoTemplateId));
  auto& templates = app->GetDocManager().GetTemplates();
  struct Case {
    const char* name;
    unsigned templateId;
  };
  for (const Case& c : {Case{"x.memo", kMemoTemplateId}, Case{"y.MeMo", kMemoTemplateId}, Case{"z.NOTE", kNoteTemplateId},
                        Case{"w.txt", kNoteTemplateId}}) {
    SCOPED_TRACE(c.name);
    NoteDoc* doc = Open(MakeNote(c.name));
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetDocTemplate()->GetResourceId(), c.templateId);
  }
  EXPECT_EQ(templates.size(), 2u);
}

// Opening r0 to r4 leaves r4, r3, r2, r1, newest first: the limit of four pushes r0 out. The list
// is written to the settings as it changes, under File1 to File4.
TEST_F(FrameworkTest, RecentFileListKeepsFourNewestInSettings) {
  std::vector<std::string> paths;
  for (int i = 0; i < 5; ++i) paths.push_back(MakeNote("r" + std::to_string(i) + ".note"));
  for (const auto& p : paths) ASSERT_NE(Open(p), nullptr);
  ASSERT_NE(Open(paths[2]), nullptr);  // already open: the list stays as it is
  // A reference, not a copy, so it follows the manager's list when an entry is dropped later on.
  const auto& recent = app->GetDocManager().GetRecentFiles();
  ASSERT_EQ(recent.size(), 4u);
  EXPECT_EQ(recent[0], paths[4]);
  EXPECT_EQ(recent[3], paths[1]);
  plat::IniFile& ini = plat::UserSettings();
  EXPECT_EQ(ini.GetString("Recent File List", "File1"), paths[4]);
  EXPECT_EQ(ini.GetString("Recent File List", "File4"), paths[1]);
  EXPECT_FALSE(ini.HasKey("Recent File List", "File5"));

  // A fresh manager reads them back.
  plat::DocManager other;
  other.LoadRecentFiles(4);
  EXPECT_EQ(other.GetRecentFiles(), recent);

  // A recent file that is gone is reported and leaves the list.
  app->GetDocManager().CloseAllDocuments(false);
  // paths[3] is the second entry of the list, which is the one ID_FILE_MRU_FILE2 opens below.
  fs::remove(paths[3]);
  Responder r;
  r.MessageBox(plat::IDOK);
  app->frame->SendCommand(plat::ID_FILE_MRU_FILE2);
  EXPECT_TRUE(r.Done());
  EXPECT_EQ(app->GetDocManager().GetRecentFiles().size(), 3u);
  // Three entries remain and move up, so the old fourth key must no longer name a file. Otherwise
  // r1 would be listed twice at the next start.
  EXPECT_EQ(ini.GetString("Recent File List", "File4"), "");
}

// A save killed with kill -9 leaves its temporary beside the file; the next
// start removes it from the folders of the recent files, and only there.
TEST_F(FrameworkTest, StartRemovesWhatKilledSavesLeftBesideRecentFiles) {
  const std::string recent = MakeNote("recent/a.note"), elsewhere = MakeNote("elsewhere/b.note");
  ASSERT_NE(Open(recent), nullptr);
  // The documents are closed so that just the list of recent files, not an open document, links
  // the manager to the folder.
  app->GetDocManager().CloseAllDocuments(false);
  // Both folders get the same leftover, so the different counts at the end can come from the
  // recent list alone.
  for (const std::string& path : {recent, elsewhere})
    ASSERT_TRUE(pvtest::RunKilledMidWrite([&] { plat::WriteFileAtomically(path, std::string(1 << 20, 'x')); }));
  const auto count = [](const fs::path& folder) {
    return std::distance(fs::directory_iterator(folder), fs::directory_iterator());
  };
  // Two entries: the note itself and the temporary of the killed write.
  ASSERT_EQ(count(dir / "recent"), 2);
  ASSERT_EQ(count(dir / "elsewhere"), 2);

  plat::DocManager next;  // as the next run starts
  // Loading the recent list is the step that cleans up, since it is then that the manager learns
  // which folders to look in.
  next.LoadRecentFiles(4);
  EXPECT_EQ(count(dir / "recent"), 1);
  EXPECT_EQ(count(dir / "elsewhere"), 2);
  // The interrupted write went to the temporary, so the note still has its first content.
  EXPECT_EQ(pvtest::ReadFile(recent), "hello");
}

class FileNewTest : public FrameworkTest {
  // Adds a second template to the set-up. With two to choose from, File New has to ask which one
  // to use.
  bool WithMemo() const override { return true; }
};

TEST_F(FileNewTest, ChooserListsTemplatesWithNewNames) {
  Responder r;
  // The function runs in place of the user while the dialog is up. It checks the list in control
  // 100, picks the second line and returns the button that closes the dialog.
  r.Dialog(30721, [](plat::Dialog& d) {
    EXPECT_EQ(d.GetCount(100), 2);
    EXPECT_EQ(d.GetLBText(100, 0), "Note");
    EXPECT_EQ(d.GetLBText(100, 1), "Memo");
    d.SetCurSel(100, 1);
    return plat::IDOK;
  });
  EXPECT_TRUE(app->frame->SendCommand(plat::ID_FILE_NEW));
  EXPECT_TRUE(r.Done());
  auto docs = app->GetDocManager().GetDocuments();
  ASSERT_EQ(docs.size(), 1u);
  EXPECT_EQ(docs[0]->GetDocTemplate()->GetResourceId(), kMemoTemplateId);
  EXPECT_EQ(docs[0]->GetTitle(), "Memo1");

  Responder cancel;
  // Cancelling must create nothing, so the count stays at the one document made above.
  cancel.Dialog(30721, [](plat::Dialog&) { return plat::IDCANCEL; });
  app->frame->SendCommand(plat::ID_FILE_NEW);
  EXPECT_EQ(app->GetDocManager().GetDocuments().size(), 1u);
}

}  // namespace
}  // namespace fwtest
