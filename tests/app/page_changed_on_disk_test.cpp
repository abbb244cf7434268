// A page whose file changed on disk (or went) after it was opened: File >
// Save asks before it writes over the file, and No leaves the file as it is
// and the page unsaved.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "page/view/quorin_doc.h"
#include "page_window_fixture.h"
#include "platform/framework/command_ids.h"
#include "platform/framework/window_host.h"

namespace {

class PageChangedOnDiskTest : public apptest::PageWindowTest {
 protected:
  std::filesystem::path file = install / "myfiles/page.htm";
};

TEST_F(PageChangedOnDiskTest, SaveAsksBeforeWritingOverAFileChangedSinceItWasRead) {
  const std::string changed = "<p>written by another program, longer than the page</p>";
  const struct {
    const char* name;
    bool removed;  // the file went rather than changed
    int answer;
  } cases[] = {
      {"changed, No", false, plat::IDNO},
      {"changed, Yes", false, plat::IDYES},
      {"gone, No", true, plat::IDNO},
      {"gone, Yes", true, plat::IDYES},
  };
  ASSERT_NE(StartOnPage(install / "myfiles/start.htm", "<p>start</p>"), nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    pvtest::WriteFile(file, "<p>mine</p>");
    ASSERT_NE(app->OpenDocumentFile(file.string()), nullptr);
    CQuorinView* view = ActiveView();
    ASSERT_NE(view, nullptr);
    view->SetFocus();
    Idle();
    plat::Document* doc = view->GetDocument();
    QTest::keyClicks(view->host(), "X");
    QApplication::processEvents();
    ASSERT_TRUE(doc->IsModified());
    const std::string mine = Text(view);
    if (c.removed) std::filesystem::remove(file);
    else pvtest::WriteFile(file, changed);
    {
      plat::Responder r;
      r.MessageBox(c.answer);
      ASSERT_TRUE(view->GetParentFrame()->SendCommand(plat::ID_FILE_SAVE));
      ASSERT_EQ(r.asked().size(), 1u);
      EXPECT_EQ(r.asked()[0].text,
                c.removed ? "The file " + file.string() +
                                " is no longer on disk: it was moved, renamed or deleted since it was read.\n"
                                "Save it there again?"
                          : "The file " + file.string() + " has been changed on disk since it was read.\nWrite over it?");
    }
    if (c.answer == plat::IDYES) {
      EXPECT_EQ(pvtest::ReadFile(file), mine);
      EXPECT_FALSE(doc->IsModified());
      // Saved, the file is the page's again: the next save asks nothing.
      plat::Responder r;
      ASSERT_TRUE(view->GetParentFrame()->SendCommand(plat::ID_FILE_SAVE));
      EXPECT_TRUE(r.asked().empty());
    } else {
      EXPECT_EQ(std::filesystem::exists(file), !c.removed);
      if (!c.removed) {
        EXPECT_EQ(pvtest::ReadFile(file), changed);
      }
      EXPECT_TRUE(doc->IsModified());
    }
    doc->OnCloseDocument();
    QApplication::processEvents();
  }
}

}  // namespace
