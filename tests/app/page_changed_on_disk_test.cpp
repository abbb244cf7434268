// A page whose file changed on disk (or went) after it was opened: File >
// Save asks before it writes over the file, and No leaves the file as it is
// and the page unsaved.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QApplication>
#include <QClipboard>
#include <QTest>

#include <chrono>
#include <csignal>

#include "page/view/quorin_doc.h"
#include "page_window_fixture.h"
#include "platform/framework/command_ids.h"
#include "platform/framework/window_host.h"

namespace {

class PageChangedOnDiskTest : public apptest::PageWindowTest {
 protected:
  std::filesystem::path file = install / "myfiles/page.htm";

  // Opens `file` with its view focused and idle; null when it did not open.
  CQuorinView* OpenFocused() {
    if (app->OpenDocumentFile(file.string()) == nullptr) return nullptr;
    CQuorinView* view = ActiveView();
    if (view == nullptr) return nullptr;
    view->SetFocus();
    Idle();
    return view;
  }
};

// While it lives, no file of this process may grow past `bytes` (a write
// beyond fails with EFBIG): a full disk as a save sees it.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    const struct rlimit small = {bytes, saved_.rlim_max};
    oldHandler_ = ::signal(SIGXFSZ, SIG_IGN);
    ::setrlimit(RLIMIT_FSIZE, &small);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    ::signal(SIGXFSZ, oldHandler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  struct rlimit saved_ = {};
  sighandler_t oldHandler_ = SIG_DFL;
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
    CQuorinView* view = OpenFocused();
    ASSERT_NE(view, nullptr);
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

namespace {

// A page with a second name is saved in place; on a full disk its save
// fails and puts the old text back itself. That writing is the program's
// own: the next save asks nothing, unless another program changed the file
// since.
TEST_F(PageChangedOnDiskTest, AFailedSavesOwnRollbackIsNoChangeOnDisk) {
  const std::string old = "<p>mine</p>", theirs = "<p>written by another program</p>";
  const std::filesystem::path other = install / "myfiles/other.htm";
  ASSERT_NE(StartOnPage(install / "myfiles/start.htm", "<p>start</p>"), nullptr);
  QApplication::clipboard()->setText(QString(8000, QChar('y')));
  for (const bool changedByAnother : {false, true}) {
    SCOPED_TRACE(changedByAnother ? "changed by another program" : "changed by nothing else");
    std::filesystem::remove(other);
    pvtest::WriteFile(file, old);
    std::filesystem::create_hard_link(file, other);
    // Read long ago: the put-back cannot share its time by chance.
    std::filesystem::last_write_time(file, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    CQuorinView* view = OpenFocused();
    ASSERT_NE(view, nullptr);
    plat::Document* doc = view->GetDocument();
    QTest::keyClick(view->host(), Qt::Key_V, Qt::ControlModifier);
    QApplication::processEvents();
    ASSERT_TRUE(doc->IsModified());
    {
      FileSizeLimit full(4096);
      plat::Responder r;
      r.MessageBox(plat::IDOK);
      ASSERT_TRUE(view->GetParentFrame()->SendCommand(plat::ID_FILE_SAVE));
      ASSERT_EQ(r.asked().size(), 1u);
      EXPECT_EQ(r.asked()[0].text, "Unable to save the file " + file.string() + ".\nFile too large.");
    }
    EXPECT_EQ(pvtest::ReadFile(other), old);
    EXPECT_TRUE(doc->IsModified());
    if (changedByAnother) pvtest::WriteFile(other, theirs);  // in place: still the page's file
    {
      plat::Responder r;
      if (changedByAnother) r.MessageBox(plat::IDNO);
      ASSERT_TRUE(view->GetParentFrame()->SendCommand(plat::ID_FILE_SAVE));
      if (changedByAnother) {
        ASSERT_EQ(r.asked().size(), 1u);
        EXPECT_EQ(r.asked()[0].text,
                  "The file " + file.string() + " has been changed on disk since it was read.\nWrite over it?");
        EXPECT_EQ(pvtest::ReadFile(file), theirs);
        EXPECT_TRUE(doc->IsModified());
      } else {
        EXPECT_TRUE(r.asked().empty());
        EXPECT_EQ(pvtest::ReadFile(other), Text(view));
        EXPECT_FALSE(doc->IsModified());
      }
    }
    doc->OnCloseDocument();
    QApplication::processEvents();
  }
}

}  // namespace
