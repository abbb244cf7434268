/*
 * Writes small GIF and BMP files and builds page views that show pictures. Both view types fill
 * the tag maps before the base fixture is constructed and again after it, then set their own state
 * and lay out once more, so that the last layout sees the full maps. BrowsePage also moves its
 * text into a buffer owned by the view; its layout may start a download, which moves on only when
 * WaitForDownload drives the timer.
 */
#include "images_fixture.h"

#include <chrono>
#include <cstring>
#include <thread>

#include "imagefiles/gif_image.h"
#include "page/view/tag_handler_support.h"
#include "page/view/tag_map_tables.h"
#include "support/test_support.h"

namespace imtest {

namespace {

// Low byte first, the order BMP headers use.
void Put16(std::string& s, int v) { s += static_cast<char>(v & 255), s += static_cast<char>((v >> 8) & 255); }
void Put32(std::string& s, int v) { Put16(s, v & 0xFFFF), Put16(s, (v >> 16) & 0xFFFF); }

// Needs a GIF already created at w x h with 8 bits. The blue test comes first, so for w = 100
// column 25 is blue, the rest of 0 to 49 red and 50 to 99 green.
void FillFrame(ZKTGif& g, int w, int h, bool transparentBlue) {
  RgbQuad* ct = g.GetColorTable();
  // The quad's order is blue, green, red, so 255 in third place is red.
  ct[0] = {0, 0, 255, 0};  // red
  ct[1] = {0, 255, 0, 0};  // green
  ct[2] = {255, 0, 0, 0};  // blue
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) g.ScanLine(h - 1 - y)[x] = x == w / 4 ? 2 : (x < w / 2 ? 0 : 1);
  g.m_nTransparentIndex = transparentBlue ? 2 : -1;
}

}  // namespace

// A failed ASSERT leaves only this function; the caller goes on.
void WriteGif(const std::filesystem::path& path, int w, int h, bool transparentBlue) {
  ZKTGif g;
  ASSERT_TRUE(g.Create(w, h, 8));
  FillFrame(g, w, h, transparentBlue);
  ASSERT_TRUE(g.SaveToFile(path.string()));
}

void WriteAnimatedGif(const std::filesystem::path& path, int w, int h, int delay) {
  ZKTGif g;
  ASSERT_TRUE(g.Create(w, h, 8));
  FillFrame(g, w, h, false);
  for (int k = 0; k < 2; ++k) {
    GifFrame f;
    f.width = w, f.height = h, f.delay = delay, f.transparentIndex = -1;
    const int stride = DibStride(w, 8);
    // The fill value is a colour table index: frame 0 is all red, frame 1 all green.
    f.bits.assign(static_cast<size_t>(stride) * h, static_cast<uint8_t>(k));
    g.m_Frames.push_back(f);
  }
  g.m_nLoopCount = 0;
  ASSERT_TRUE(g.SaveToFile(path.string()));
}

void WriteBmp(const std::filesystem::path& path, int w, int h) {
  // Rows are padded to four bytes: w = 5 needs 15 and takes 16.
  const int stride = (w * 3 + 3) & ~3;
  std::string s = "BM";
  Put32(s, 54 + stride * h), Put32(s, 0), Put32(s, 54);
  Put32(s, 40), Put32(s, w), Put32(s, h), Put16(s, 1), Put16(s, 24), Put32(s, 0), Put32(s, stride * h);
  Put32(s, 2835), Put32(s, 2835), Put32(s, 0), Put32(s, 0);
  // A positive height in the header means the bottom row is stored first.
  for (int y = h - 1; y >= 0; --y) {
    std::string row;
    for (int x = 0; x < w; ++x) {
      row += static_cast<char>(128);
      // Values wrap at 256: y = 9 gives 270, stored as 14.
      row += static_cast<char>((y * 30) & 255);
      row += static_cast<char>((x * 6) & 255);
    }
    row.resize(static_cast<size_t>(stride), '\0');
    s += row;
  }
  pvtest::WriteFile(path, s);
}

namespace {

void InstallAll() {
  FillTagMaps();
}

// Called among the constructor arguments, so the maps are filled before the ViewedPage exists.
const std::string& Prepared(const std::string& text) {
  InstallAll();
  return text;
}

}  // namespace

ImagePage::ImagePage(const std::string& text, const std::filesystem::path& folder, int mode, int caret, int selEnd,
                     int width, int height)
    : p(std::make_unique<pvtest::ViewedPage>(Prepared(text), width, height, mode)) {
  InstallAll();  // the fixture binds only its own tags
  p->doc.SetPathName((folder / "page.htm").string(), false);
  page().m_nCaret = caret;
  page().m_nSelEnd = selEnd;
  p->Relayout();
}

std::string ImagePage::RecordPaint(int width, int height) { return pvtest::RecordPaint(*p, width, height); }

BrowsePage::BrowsePage(const std::string& text, int width, int height)
    : p(std::make_unique<pvtest::ViewedPage>(Prepared(""), width, height, 1)) {
  InstallAll();
  CQuorinView& v = view();
  v.m_Browse.m_bBrowseMode = 1;
  v.m_Browse.m_bLocalPage = 0;
  v.m_Browse.m_nOwnTextLength = static_cast<int>(text.size());
  v.m_Browse.m_OwnText = std::make_unique<char[]>(text.size() + 1);
  std::memcpy(v.m_Browse.m_OwnText.get(), text.c_str(), text.size() + 1);
  // The page only borrows the buffer; pointer and length must change whenever m_OwnText does.
  v.m_Page.m_pOwnText = v.m_Browse.m_OwnText.get();
  v.m_Page.m_nOwnTextLength = v.m_Browse.m_nOwnTextLength;
  v.SetFocus();
  p->Relayout();
}

void BrowsePage::WaitForDownload() {
  for (int i = 0; i < 1000 && view().m_Download.m_bDownloading; ++i) {
    view().OnTimer(1);
    // The second check avoids a sleep once the tick has taken in the result.
    if (view().m_Download.m_bDownloading) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

void ExpectImagesGolden(const std::string& name, const std::string& actual) {
  pvtest::ExpectGolden("../page_images/" + name, actual);
}

}  // namespace imtest
