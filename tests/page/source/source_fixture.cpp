/*
 * Puts a source view on a document holding the given text, with a page view attached ahead of it
 * on request. The constructor loads the text before it attaches and sizes the views, and the
 * destructor detaches them while the document still exists. Key sets the test modifier state for
 * its one call and clears it afterwards.
 */
#include "source_fixture.h"

#include "page/view_support/page_view_fixture.h"
#include "platform/framework/window.h"
#include "platform/gdi/dc.h"

namespace pvtest {

SourceViewed::SourceViewed(const std::string& text, int width, int height, bool withPage) {
  InstallAllTagMaps();
  // The second argument is a multiple of 1024 that is larger than the size: 13 bytes give 1024,
  // 1024 bytes give 2048.
  doc.SetText(text, static_cast<int>((text.size() / 1024 + 1) * 1024));
  if (withPage) {
    page = std::make_unique<CQuorinView>();
    doc.AddView(page.get());
    page->SetClientSize(width, height);
  }
  doc.AddView(&view);
  view.SetClientSize(width, height);
  view.OnInitialUpdate();
}

SourceViewed::~SourceViewed() {
  plat::SetKeyStateForTests(false, false);
  doc.RemoveView(&view);
  if (page) doc.RemoveView(page.get());
}

void SourceViewed::Key(unsigned key, bool shift, bool ctrl) {
  plat::SetKeyStateForTests(shift, ctrl);
  view.OnKeyDown(key, 1, 0);
  plat::SetKeyStateForTests(false, false);
}

void SourceViewed::Type(const std::string& chars) {
  for (char c : chars) view.OnChar(static_cast<unsigned char>(c), 1, 0);
}

std::string RecordSourcePaint(CSourceView& view) {
  std::string out;
  const plat::Rect client = view.GetClientRect();
  auto dc = plat::MakeRecordingDc(&out, {client.Width(), client.Height()});
  view.OnDraw(*dc);
  return out;
}

}  // namespace pvtest
