// Browses arbitrary page text as a frameset page whose frame sources are
// local files holding the same text: nested and self-framing pages,
// malformed rows/cols lists and marquee attributes must never leave an
// array, recurse without end or loop without end, in layout or in repeated
// paints that move the marquees. The page is f.htm; g.htm holds the same
// text, so a frame of g.htm nests the page once more, and frames naming a
// page above them must stay empty.
#include "page_fuzz_support.h"
#include "fuzz_temp.h"
#include "page_view_allocator.h"
#include "page_view_reuse.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "page/view/frameset_layout.h"
#include "page/view/page_sound.h"
#include "page/view/tag_handler_support.h"
#include "page/view/tag_map_tables.h"

namespace {
// A frameset page is short (the seeds are under 200 bytes); each frame lays
// the whole text out again, as deep as frames nest, so every byte past this
// only costs time.
constexpr size_t kMaxInput = 512;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  DefaultPageTargetFlags(argc, argv, kMaxInput);
  StartOffscreenApplication(argc, argv);
  FillTagMaps();
  FuzzTempFolder();  // made before the first input
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2 || size > kMaxInput) return 0;
  std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
  SplitFrameSizes(text, data[0] * 7, data[0] & 1);
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  const std::string path = WriteFuzzFile("f.htm", bytes, text.size());
  WriteFuzzFile("g.htm", bytes, text.size());
  PageViewForInput shown;
  CQuorinDoc& doc = shown.doc();
  CQuorinView& view = shown.view();
  doc.SetPathName(path, false);
  view.m_Display.m_nBrowserMode = data[0] % 3;
  view.m_Browse.m_bBrowseMode = 1;
  view.m_Browse.m_nOwnTextLength = static_cast<int>(text.size());
  view.m_Browse.m_OwnText = std::make_unique<char[]>(text.size() + 1);
  std::copy(text.begin(), text.end(), view.m_Browse.m_OwnText.get());
  view.m_Page.m_pOwnText = view.m_Browse.m_OwnText.get();
  view.m_Page.m_nOwnTextLength = view.m_Browse.m_nOwnTextLength;
  const int width = 100 + data[1] * 2;
  view.SetClientSize(width, 300);
  auto dc = plat::MakeMeasureDc();
  // Later paints differ from the first only on an animated page (marquees,
  // blinking text), as the view's own timer repaints only such a page.
  for (unsigned step = 0; step < 4 && (step == 0 || view.m_Page.m_bAnimated); ++step) {
    SetMarqueeClockForTests(1000u + step * 700u);
    view.PaintPage(*dc, {0, 0, width, 300});
  }
  ResetMarqueeClockForTests();
  return 0;
}
