// Lays out and paints arbitrary page text: every walk must end, stay inside
// its arrays and leave layout and paint agreeing on the tokens.
#include "page_fuzz_support.h"
#include "page_view_allocator.h"
#include "page_view_reuse.h"

#include <cstdint>
#include <cstdlib>
#include <string>

#include "page/view/tag_handler_support.h"
#include "page/view/tag_map_tables.h"
#include "page/view/tag_maps.h"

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
  if (size < 2 || size > kMaxInput) return 0;
  PageViewForInput shown;
  CQuorinDoc& doc = shown.doc();
  CQuorinView& view = shown.view();
  // The first two bytes pick the caret and the rendering mode.
  view.m_Display.m_nBrowserMode = 1 + (data[0] & 1);
  std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
  view.m_Page.m_nCaret = text.empty() ? -1 : data[1] % static_cast<int>(text.size());
  doc.SetText(text, static_cast<int>((text.size() / 1024 + 1) * 1024));
  view.SetClientSize(200 + data[1], 150);
  auto dc = plat::MakeMeasureDc();
  view.PaintPage(*dc, {0, 0, 200 + data[1], 150});
  return 0;
}
