// A page whose save was killed in the middle: the next open of the page, or
// the next start of the program, puts it back as it was and says so.
#include <fstream>

#include "page/view/quorin_doc.h"
#include "platform/ui/message_box.h"
#include "startup_fixture.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;

const std::string kOldPage = "<html><body><p>old text</p></body></html>";
const std::string kEditedPage = "<html><body><p>" + std::string(1 << 20, 'n') + "</p></body></html>";

std::string RestoredMessage(const std::string& path) {
  return "A save of " + path + " was cut off before it finished. The file has been put back as it was before that save.";
}

class InterruptedSaveTest : public StartupTest {
 protected:
  // The page with a second name (a hard link) opens; the user makes it large
  // and saves, and the save is killed once it has written the new text's
  // first 4 KB over the old; the page's window is closed.
  void KillASaveOfThePage() {
    pvtest::WriteFile(page, kOldPage);
    fs::create_hard_link(page, other);
    ASSERT_TRUE(Start({page.string()}));
    auto* doc = dynamic_cast<CQuorinDoc*>(Documents().at(0));
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(pvtest::RunKilledMidWrite([&] {
      doc->SetText(kEditedPage, static_cast<int>((kEditedPage.size() + 1 + 1023) / 1024 * 1024));
      doc->OnSaveDocument(page.string());
    }));
    // The kill came as the save reserved the room for the new text; a kill a
    // moment later leaves its start written.
    std::fstream torn(page, std::ios::in | std::ios::out | std::ios::binary);
    torn.write(kEditedPage.data(), 4096);
    torn.close();
    ASSERT_NE(pvtest::ReadFile(other), kOldPage);
    doc->OnCloseDocument();
  }

  const fs::path page = install / "myfiles/page.htm", other = install / "myfiles/other.htm";
};

TEST_F(InterruptedSaveTest, TheNextOpenPutsThePageBackAndSaysSo) {
  ASSERT_NO_FATAL_FAILURE(KillASaveOfThePage());
  plat::Responder r;
  r.MessageBox(plat::IDOK);
  auto* doc = dynamic_cast<CQuorinDoc*>(app->OpenDocumentFile(other.string()));  // under its other name
  ASSERT_NE(doc, nullptr);
  ASSERT_EQ(r.asked().size(), 1u);
  EXPECT_EQ(r.asked()[0].text, RestoredMessage(other.string()));
  EXPECT_EQ(r.asked()[0].caption, plat::ApplicationTitle());
  EXPECT_EQ(pvtest::ReadFile(page), kOldPage);
  EXPECT_EQ(pvtest::ReadFile(other), kOldPage);
  EXPECT_EQ(fs::hard_link_count(page), 2u);
  EXPECT_NE(std::string(doc->m_pText, static_cast<size_t>(doc->m_nLength)).find("old text"), std::string::npos);
}

TEST_F(InterruptedSaveTest, TheNextStartPutsThePageBackAndSaysSo) {
  ASSERT_NO_FATAL_FAILURE(KillASaveOfThePage());
  app->ExitInstance();
  app.reset();
  plat::Responder r;
  r.MessageBox(plat::IDOK);
  ASSERT_TRUE(Start());
  ASSERT_EQ(r.asked().size(), 1u);
  EXPECT_EQ(r.asked()[0].text, RestoredMessage(fs::canonical(page).string()));
  EXPECT_EQ(pvtest::ReadFile(page), kOldPage);
  EXPECT_EQ(pvtest::ReadFile(other), kOldPage);

  // Nothing is left to put back the time after.
  app->ExitInstance();
  app.reset();
  ASSERT_TRUE(Start());
}

}  // namespace
}  // namespace apptest
