// Lays out and paints arbitrary page text with every tag handler bound:
// unbalanced, nested and malformed tags and attribute values must never
// leave an array, loop without end or divide by zero, in either mode.
#include "page_fuzz_support.h"
#include "page_view_allocator.h"
#include "page_view_reuse.h"

#include <cstdint>
#include <cstdlib>
#include <string>

#include "page/view/tag_map_tables.h"
#include "page/view/tag_handler_support.h"

// Half a kilobyte holds tables nested past the nesting bound and a tag of
// every handler (the seeds are pages of that size); each byte more costs
// layout time that grows faster than the page (nested tables are laid out
// again at every level), so in the same CPU time a 2 KB bound ran half as
// many inputs and reached fewer branches. Longer seeds are cut to this size.
constexpr size_t kMaxInput = 512;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  DefaultPageTargetFlags(argc, argv, kMaxInput);
  StartOffscreenApplication(argc, argv);
  FillTagMaps();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3 || size > kMaxInput) return 0;
  PageViewForInput shown;
  CQuorinDoc& doc = shown.doc();
  CQuorinView& view = shown.view();
  // The first bytes pick the rendering mode, the caret and the selection.
  view.m_Display.m_nBrowserMode = data[0] % 3;
  view.m_Display.m_bShowLineBreaks = data[0] & 4 ? 1 : 0;
  std::string text(reinterpret_cast<const char*>(data + 3), size - 3);
  const int n = static_cast<int>(text.size());
  view.m_Page.m_nCaret = n == 0 ? -1 : data[1] % n;
  view.m_Page.m_nSelEnd = n == 0 || !(data[2] & 1) ? -1 : view.m_Page.m_nCaret + data[2] % (n - view.m_Page.m_nCaret + 1);
  doc.SetText(text, (n / 1024 + 1) * 1024);
  view.SetClientSize(120 + data[1], 400);
  auto dc = plat::MakeMeasureDc();
  view.PaintPage(*dc, {0, 0, 120 + data[1], 400});
  return 0;
}
