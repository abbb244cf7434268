// Pages of a site open in the program while the site window renames or
// moves a file: the open page gets the links its file got, a page that
// moved takes its new name, and a save afterwards writes the user's words
// with the new links, without a question and without the old name coming
// back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <chrono>

#include "page/view/quorin_doc.h"
#include "page/view/quorin_view.h"
#include "platform/framework/window_host.h"
#include "site_window_fixture.h"

namespace {

using namespace sitewindow;

class SiteOpenPagesTest : public SiteItemCommandsTest {
 protected:
  // Opens the site's page `name` as Edit Item does; its page view.
  CQuorinView* OpenPage(const std::string& name) {
    plat::Document* page = app->OpenDocumentFile(root + "/" + name);
    if (!page) return nullptr;
    QApplication::processEvents();
    return ViewOf<CQuorinView>(page);
  }
  static void Type(CQuorinView* view, const char* words) {
    view->SetFocus();
    QTest::keyClicks(view->host(), words);
    QApplication::processEvents();
  }
  static std::string Text(CQuorinView* view) {
    int n = 0;
    const char* t = view->ViewText(&n);
    return std::string(t, static_cast<size_t>(n));
  }
  void Rename(const std::string& label, const std::string& newName) {
    Select(label);
    plat::Responder r;
    r.Dialog(CSiteTreeItemRenameDlg::IDD, [newName](plat::Dialog& d) {
      d.SetDlgItemText(CSiteTreeItemRenameDlg::IDC_FILE_NAME, newName);
      return plat::IDOK;
    });
    ASSERT_TRUE(frame->SendCommand(33193));
    WaitWhileBusy(doc);
  }
  void MoveInto(const std::string& label, const std::string& folder) {
    Select(label);
    plat::Responder r;
    r.Folder(root + "/" + folder);
    ASSERT_TRUE(frame->SendCommand(33225));
    WaitWhileBusy(doc);
  }
  // File > Save of the page's window; no question may come.
  static void Save(CQuorinView* view) {
    plat::Responder r;
    ASSERT_TRUE(view->GetParentFrame()->SendCommand(plat::ID_FILE_SAVE));
    EXPECT_TRUE(r.asked().empty());
  }
};

TEST_F(SiteOpenPagesTest, AnOpenPageFollowsARenameOrMoveAndItsSaveKeepsTheNewLinks) {
  std::filesystem::create_directories(site / "sub");
  struct Case {
    const char* name;
    const char* open;      // the page open in the program
    bool typed;            // with typing not yet saved
    std::function<void()> change;
    const char* savedAs;   // where the open page is afterwards
    const char* gone;      // a name that must not come back
    Strings saved;         // what its file holds after the save
  };
  const std::vector<Case> cases = {
      {"a page linking the renamed one, typed in", "index.htm", true,
       [this] { Rename("a.htm, Page A", "people.htm"); }, "index.htm", "a.htm",
       {"Hello", "href=people.htm"}},
      {"the renamed page itself, typed in", "a.htm", true, [this] { Rename("a.htm, Page A", "people.htm"); },
       "people.htm", "a.htm", {"Hello", "href=b.htm", "Page A"}},
      {"a page moved into a folder, typed in", "b.htm", true, [this] { MoveInto("b.htm, Page B", "sub"); },
       "sub/b.htm", "b.htm", {"Hello", "href=../a.htm", "href=../index.htm"}},
      {"a page linking the renamed one, not typed in", "index.htm", false,
       [this] { Rename("a.htm, Page A", "people.htm"); }, "index.htm", "a.htm", {"href=people.htm"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from the fixture's site.
    for (const char* name : {"people.htm", "sub/b.htm"}) std::filesystem::remove(site / name);
    pvtest::WriteFile(site / "index.htm", "<title>Home</title><a href=a.htm>A</a><a href=b.htm>B</a><img src=logo.gif>");
    pvtest::WriteFile(site / "a.htm", "<title>Page A</title><a href=b.htm>b</a>");
    pvtest::WriteFile(site / "b.htm", "<title>Page B</title><a href=a.htm>a</a><a href=index.htm>home</a>");
    ASSERT_TRUE(frame->SendCommand(33237));
    WaitWhileBusy(doc);

    CQuorinView* view = OpenPage(c.open);
    ASSERT_NE(view, nullptr);
    plat::Document* page = view->GetDocument();
    if (c.typed) Type(view, "Hello");
    ASSERT_EQ(page->IsModified(), c.typed);
    c.change();

    EXPECT_EQ(page->GetPathName(), root + "/" + c.savedAs);
    EXPECT_EQ(page->IsModified(), c.typed);
    for (const std::string& part : c.saved) EXPECT_NE(Text(view).find(part), std::string::npos) << part << "\n" << Text(view);
    Save(view);
    EXPECT_FALSE(std::filesystem::exists(site / c.gone));
    const std::string bytes = Read(site / c.savedAs);
    for (const std::string& part : c.saved) EXPECT_NE(bytes.find(part), std::string::npos) << part << "\n" << bytes;
    page->OnCloseDocument();
    QApplication::processEvents();
  }
}

// Another program changes the file of an open page with unsaved typing; a
// rename rewrites the site: the rewrite takes as read only what it wrote
// itself, so the save still asks before it writes over the other program's
// change (and No keeps it, with the rewrite's new link).
TEST_F(SiteOpenPagesTest, AChangeMadeByAnotherProgramIsStillAskedAboutAfterARewrite) {
  const struct {
    const char* open;     // the page open in the program, changed by the other program
    const char* savedAs;  // its file after the rename
    const char* theirs;   // what the other program wrote
    const char* link;     // the link the rewrite gave the file
  } cases[] = {
      {"index.htm", "index.htm", "<title>Home</title><p>Theirs</p><a href=a.htm>A</a>", "href=people.htm"},
      {"a.htm", "people.htm", "<title>Page A</title><p>Theirs</p><a href=index.htm>home</a>", "href=index.htm"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.open);
    std::filesystem::remove(site / "people.htm");
    pvtest::WriteFile(site / "index.htm", "<title>Home</title><a href=a.htm>A</a><a href=b.htm>B</a><img src=logo.gif>");
    pvtest::WriteFile(site / "a.htm", "<title>Page A</title><a href=b.htm>b</a>");
    ASSERT_TRUE(frame->SendCommand(33237));
    WaitWhileBusy(doc);
    CQuorinView* view = OpenPage(c.open);
    ASSERT_NE(view, nullptr);
    Type(view, "Hello");
    const auto path = site / c.open;
    pvtest::WriteFile(path, c.theirs);
    std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) + std::chrono::seconds(5));
    Rename("a.htm, Page A", "people.htm");
    ASSERT_EQ(view->GetDocument()->GetPathName(), root + "/" + c.savedAs);
    {
      plat::Responder r;
      r.MessageBox(plat::IDNO);
      ASSERT_TRUE(view->GetParentFrame()->SendCommand(plat::ID_FILE_SAVE));
      ASSERT_EQ(r.asked().size(), 1u);
      EXPECT_NE(r.asked()[0].text.find("has been changed on disk since it was read"), std::string::npos);
    }
    const std::string bytes = Read(site / c.savedAs);
    EXPECT_NE(bytes.find("Theirs"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find(c.link), std::string::npos) << bytes;
    EXPECT_EQ(bytes.find("Hello"), std::string::npos) << bytes;
    view->GetDocument()->SetModifiedFlag(false);
    view->GetDocument()->OnCloseDocument();
    QApplication::processEvents();
  }
}

// A site crawled through a link to its folder names its files otherwise
// than pages opened by their own paths: the open pages are found all the
// same, get the rewrite, follow the move and save without a question.
TEST_F(SiteOpenPagesTest, ASiteReachedThroughALinkFindsItsOpenPages) {
  pvtest::TempDir elsewhere;
  const std::string linked = (elsewhere / "linked").string();
  std::filesystem::create_directory_symlink(site.path(), linked);
  const struct {
    const char* open;      // opened by its real path
    const char* savedAs;   // where it is afterwards
    Strings saved;         // what its file holds after the save
  } cases[] = {
      {"index.htm", "index.htm", {"Hello", "href=people.htm"}},
      {"a.htm", "people.htm", {"Hello", "href=b.htm", "Page A"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.open);
    std::filesystem::remove(site / "people.htm");
    pvtest::WriteFile(site / "index.htm", "<title>Home</title><a href=a.htm>A</a><a href=b.htm>B</a><img src=logo.gif>");
    pvtest::WriteFile(site / "a.htm", "<title>Page A</title><a href=b.htm>b</a>");
    {
      plat::Responder r;
      r.FileOpen(linked + "/index.htm");
      ASSERT_TRUE(frame->SendCommand(33187));
    }
    WaitWhileBusy(doc);
    ASSERT_EQ(doc->m_strStartPage, linked + "/index.htm");
    CQuorinView* view = OpenPage(c.open);
    ASSERT_NE(view, nullptr);
    Type(view, "Hello");
    Rename("a.htm, Page A", "people.htm");
    plat::Document* page = view->GetDocument();
    EXPECT_TRUE(std::filesystem::equivalent(page->GetPathName(), site / c.savedAs)) << page->GetPathName();
    Save(view);
    EXPECT_FALSE(std::filesystem::exists(site / "a.htm"));
    const std::string bytes = Read(site / c.savedAs);
    for (const std::string& part : c.saved) EXPECT_NE(bytes.find(part), std::string::npos) << part << "\n" << bytes;
    page->OnCloseDocument();
    QApplication::processEvents();
  }
}

// The rewrite is one step of the page's undo: Undo gives the old links back.
TEST_F(SiteOpenPagesTest, UndoTakesBackTheRewriteOfAnOpenPage) {
  CQuorinView* view = OpenPage("index.htm");
  ASSERT_NE(view, nullptr);
  Type(view, "Hello");
  const std::string typed = Text(view);
  Rename("a.htm, Page A", "people.htm");
  ASSERT_NE(Text(view), typed);
  view->SetFocus();
  QTest::keyClick(view->host(), Qt::Key_Z, Qt::ControlModifier);
  QApplication::processEvents();
  EXPECT_EQ(Text(view), typed);
  view->GetDocument()->OnCloseDocument();
}

}  // namespace
