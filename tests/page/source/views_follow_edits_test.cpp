// A page shown in a page view and a source view side by side: whoever
// changes the text (a key in either view, a paste, undo and redo, Replace
// All, a change from outside, a save that cleans bytes), both views take
// what changed from the document and then show exactly what a fresh pair of
// views of the new text shows; the page view goes on from a point of its
// last layout instead of laying the whole page out again.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "page/commands/view_commands.h"
#include "page/dialogs/find_dialogs.h"
#include "page/view_support/page_view_fixture.h"
#include "platform/framework/input.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/responder.h"
#include "source_fixture.h"
#include "support/test_support.h"

namespace {

using pvtest::SourceViewed;

constexpr int kWidth = 420, kHeight = 300;

std::string Filler(int n, size_t bytes) {
  std::string out;
  for (int i = 0; out.size() < bytes; ++i)
    out += "<p>Filler " + std::to_string(n) + "." + std::to_string(i) +
           " with <b>bold</b> and <i>italic</i> caf&eacute; words that wrap across the line of the page.</p>\r\n";
  return out;
}

const std::string kMiddle = "<p>The middle words dog of the page: alpha beta gamma delta epsilon.</p>\r\n";

std::string Page() {
  return "<html><body>\r\n" + Filler(1, 6000) + kMiddle + Filler(2, 5000) + "<p>a dog at the end</p></body></html>\r\n";
}

int At(SourceViewed& s, const std::string& run) {
  const size_t at = s.Text().find(run);
  EXPECT_NE(at, std::string::npos) << run;
  return static_cast<int>(at);
}

// The source view's paint, with its caret at `caret` and scrolled to it.
std::string SourcePaintAt(SourceViewed& s, int caret, int scrollY) {
  s.view.OnUpdate(nullptr, {0, 0, -1}, &caret);
  s.view.ScrollToPosition({0, scrollY});
  return pvtest::RecordSourcePaint(s.view);
}

void ExpectAsFreshViews(SourceViewed& s, const std::string& what) {
  const std::string text = s.Text();
  SourceViewed fresh(text, kWidth, kHeight, true);
  PageRecord& page = s.page->m_Page;
  fresh.page->m_Page.m_nCaret = page.m_nCaret, fresh.page->m_Page.m_nSelEnd = page.m_nSelEnd;
  fresh.page->OnUpdate(nullptr, {}, nullptr);
  EXPECT_EQ(pvtest::DumpLayout(fresh.page->m_Page, text), pvtest::DumpLayout(page, text)) << what << ": page view";
  // The source view drawn around the edit and near the end: a walk there
  // starts at a line of its index behind the edit.
  const int caret = s.view.m_nCaret, selEnd = s.view.m_nSelEnd;
  for (int place : {caret, static_cast<int>(text.size()) - 30}) {
    fresh.view.OnUpdate(nullptr, {0, 0, -1}, &place);
    const int scrollY = std::max(0, fresh.view.m_nCaretY - kHeight / 2);
    EXPECT_EQ(SourcePaintAt(s, place, scrollY), SourcePaintAt(fresh, place, scrollY))
        << what << ": source view with its caret at " << place;
    EXPECT_EQ(s.view.GetTotalSize().cy, fresh.view.GetTotalSize().cy) << what << ": source view's height";
  }
  s.view.OnUpdate(nullptr, {0, 0, selEnd}, const_cast<int*>(&caret));
}

TEST(ViewsFollowEdits, EveryWriterOfTheTextLeavesBothViewsAsFreshOnesOfTheNewText) {
  InstallPageCommands();
  SourceViewed s(Page(), kWidth, kHeight, true);
  CQuorinView& pageView = *s.page;
  pvtest::TempDir dir;
  auto inPage = [&](const std::string& run, int offset) {
    pageView.m_Page.m_nCaret = At(s, run) + offset, pageView.m_Page.m_nSelEnd = -1;
  };
  auto inSource = [&](const std::string& run, int offset) { s.Select(At(s, run) + offset, -1); };
  struct Step {
    const char* name;
    std::function<void()> act;
  };
  const Step steps[] = {
      {"a letter typed", [&] { inPage("alpha", 2), pageView.OnChar('q', 1, 0); }},
      {"Backspace", [&] { inPage("beta", 2), pageView.OnKeyDown(plat::VK_BACK, 1, 0); }},
      {"Delete", [&] { inPage("gamma", 1), pageView.OnKeyDown(plat::VK_DELETE, 1, 0); }},
      {"Enter", [&] { inPage("delta", 0), pageView.OnChar(13, 1, 0); }},
      {"a paste",
       [&] {
         inPage("epsilon", 0);
         ASSERT_TRUE(plat::SetClipboardText("pasted words <b>bold</b> & more "));
         pageView.OnEditPaste();
       }},
      {"undo", [&] { pageView.OnEditUndo(); }},
      {"redo", [&] { pageView.OnEditRedo(); }},
      {"Replace All",
       [&] {
         inPage("The", 0);
         plat::Responder r;
         r.Dialog(IDD_REPLACE, [](plat::Dialog& d) {
           d.SetDlgItemText(IDC_REPLACE_FIND_TEXT, "dog");
           d.SetDlgItemText(IDC_REPLACE_WITH, "cats");
           return IDC_REPLACE_ALL;
         });
         pageView.OnEditReplace();
         EXPECT_TRUE(r.Done());
       }},
      {"letters typed in the source view", [&] { inSource("middle words", 9), s.Type("xyz"); }},
      {"Backspace in the source view", [&] { inSource("page:", 2), s.Key(plat::VK_BACK); }},
      {"Delete in the source view", [&] { inSource("cats of", 0), s.Key(plat::VK_DELETE); }},
      {"undo in the source view", [&] { s.view.OnEditUndo(); }},
      {"a change from outside",
       [&] {
         std::string text = s.Text();
         // Bytes a save cleans, well before the edit: letters as they stand.
         text.replace(text.find("Filler 1.10 "), 12, "Filler\xe9" "1.10\x01");
         text.insert(text.find("epsilon"), "outside ");
         s.doc.ReplaceTextFromOutside(text);
       }},
      {"a save, then a letter",
       [&] {
         ASSERT_TRUE(s.doc.OnSaveDocument((dir / "page.htm").string()));
         EXPECT_NE(s.Text().find("Filler 1.10 "), std::string::npos) << "the save cleaned the bytes in memory too";
         inPage("middle", 1), pageView.OnChar('k', 1, 0);
       }},
  };
  for (const Step& step : steps) {
    const int whole = pageView.GetFullLayoutCount() - pageView.GetResumedLayoutCount();
    const int resumed = pageView.GetResumedLayoutCount();
    const std::string before = s.Text();
    step.act();
    ASSERT_NE(s.Text(), before) << step.name << " changed the text";
    // A view that waits for its layout (typing goes on) is brought up to date.
    if (pageView.GetResumedLayoutCount() == resumed) pageView.OnUpdate(nullptr, {}, nullptr);
    EXPECT_EQ(pageView.GetFullLayoutCount() - pageView.GetResumedLayoutCount(), whole)
        << step.name << ": the page view laid the whole page out again";
    EXPECT_GT(pageView.GetResumedLayoutCount(), resumed) << step.name;
    ExpectAsFreshViews(s, step.name);
  }
}

}  // namespace
