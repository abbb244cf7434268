// Lays out and paints arbitrary page text: every walk must end, stay inside
// its arrays and leave layout and paint agreeing on the tokens.
#include "page_fuzz_support.h"
#include "fuzz_input_bound.h"
#include "page_view_reuse.h"

#include <cstdint>
#include <cstdlib>
#include <string>

#include "page/view/tag_handler_support.h"
#include "page/view/tag_map_tables.h"
#include "page/view/tag_maps.h"

// Inputs past a page reach no code a smaller one cannot, and each byte more
// costs layout and paint time (tables nested a dozen deep already cost
// milliseconds): seeds are cut to this size too.
constexpr size_t kMaxInput = 2 * 1024;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  DefaultMaxLen(argc, argv, kMaxInput);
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
