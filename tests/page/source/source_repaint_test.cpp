// What the source view and the page view beside it paint again in their
// windows when a key edits the source: the source view its lines the key
// changed (all lines below when it added or took a line) and the caret's,
// the page view the band of the page the edit changed. After each key both
// windows show what a paint of the whole view shows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <memory>
#include <string>

#include "page/source/source_view.h"
#include "page/view/quorin_doc.h"
#include "page/view/quorin_view.h"
#include "page/view_support/hosted_window.h"
#include "page/view_support/page_view_fixture.h"
#include "platform/framework/window_host.h"

namespace {

constexpr int kWidth = 420, kHeight = 320;

std::string LongPage() {
  std::string page = "<html><body>\r\n";
  for (int i = 0; i < 60; ++i)
    page += "<p>Paragraph " + std::to_string(i) + " holds a few words.</p>\r\n";
  return page + "</body></html>\r\n";
}

// A page document shown by a source view and a page view, each in its own window.
struct HostedSource {
  CQuorinDoc doc;
  CQuorinView page;
  CSourceView source;
  std::unique_ptr<pvtest::HostedWindow> pageWindow, sourceWindow;
  explicit HostedSource(const std::string& text) {
    pvtest::InstallAllTagMaps();
    doc.SetText(text, static_cast<int>((text.size() / 1024 + 1) * 1024));
    doc.AddView(&page);
    doc.AddView(&source);
    pageWindow = std::make_unique<pvtest::HostedWindow>(page, kWidth, kHeight);
    sourceWindow = std::make_unique<pvtest::HostedWindow>(source, kWidth, kHeight);
    page.OnInitialUpdate();
    source.OnInitialUpdate();
    pvtest::HostedWindow::Settle();
  }
  ~HostedSource() {
    sourceWindow.reset();
    pageWindow.reset();
    doc.RemoveView(&source);
    doc.RemoveView(&page);
  }
  // The source view's caret behind `before`, both views showing it.
  void PlaceCaretBehind(const std::string& before) {
    const std::string text(source.Text());
    ASSERT_NE(text.find(before), std::string::npos) << before;
    source.m_nCaret = static_cast<int>(text.find(before) + before.size());
    source.m_nSelEnd = -1;
    source.GeneralUpdate();
    page.m_Page.m_nCaret = source.m_nCaret;
    page.UpdateAllViewsFull();
    page.ScrollCaretIntoView();
    pvtest::HostedWindow::Settle();
  }
  // A key pressed in the source view, and everything it queued handled.
  void Key(int qtKey, const QString& text) {
    sourceWindow->PaintedBy([&] {
      pageWindow->PaintedBy([&] {
        QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier, text);
        QApplication::sendEvent(sourceWindow->host(), &press);
      });
    });
  }
};

TEST(SourceRepaint, AKeyInTheSourceRepaintsWhatItChangedInBothViews) {
  struct Case {
    const char* name;
    int key;
    QString text;
    int sourceRows;  // -1: from the caret's line down
    int pageLines;
  } cases[] = {
      {"a letter", 0, "x", 1, 2},
      {"the first letter after a space", 0, "y", 1, 2},
      {"Backspace", Qt::Key_Backspace, {}, 1, 2},
      {"Enter, which adds a line", Qt::Key_Return, "\r", -1, 2},
  };
  HostedSource h(LongPage());
  h.PlaceCaretBehind("Paragraph 12 holds a ");
  const int lh = h.source.m_nLineHeight;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.key == 0 && c.text == "y") h.Key(0, " ");
    const int sourceTop = h.source.GetScrollPosition().y, pageTop = h.page.GetScrollPosition().y;
    const int caretLine = h.source.m_nCaretY - sourceTop;
    h.Key(c.key, c.text);
    ASSERT_FALSE(h.source.m_bUpdatePending);
    EXPECT_EQ(h.source.GetScrollPosition().y, sourceTop);
    EXPECT_EQ(h.page.GetScrollPosition().y, pageTop);
    const int sourceRows = c.sourceRows < 0 ? kHeight - caretLine : c.sourceRows * lh;
    EXPECT_GT(h.sourceWindow->PaintedRows(), 0);
    EXPECT_LE(h.sourceWindow->PaintedRows(), sourceRows) << "source rows " << h.sourceWindow->PaintedRows();
    const int pageLine = h.page.m_Page.m_LineBottom[0] - h.page.m_Page.m_LineTop[0] + 8;
    EXPECT_LE(h.pageWindow->PaintedRows(), c.pageLines * pageLine) << "page rows " << h.pageWindow->PaintedRows();
    EXPECT_EQ(h.sourceWindow->Shown(), h.sourceWindow->PaintedWhole());
    EXPECT_EQ(h.pageWindow->Shown(), h.pageWindow->PaintedWhole());
  }
}

}  // namespace
