#include "framework_fixture.h"
#include "platform/gdi/dc.h"
#include "support/responder_gtest.h"

namespace fwtest {

// A red square at the document's origin, so tests can see painting and scrolling.
void NoteView::OnDraw(plat::Dc& dc) { dc.FillSolidRect({0, 0, 20, 20}, plat::RGB(255, 0, 0)); }

}  // namespace fwtest
