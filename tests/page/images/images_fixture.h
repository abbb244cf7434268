#pragma once
// Pictures written for the tests (a GIF through the program's own writer, a
// 24-bit BMP by hand) and page views over pages that show them.

#include <filesystem>
#include <memory>
#include <string>

#include "page/view_support/page_view_fixture.h"

namespace imtest {

// A w x h GIF: the left half red, the right half green, and a blue column
// at x = w / 4 that is the transparent colour when `transparentBlue`.
void WriteGif(const std::filesystem::path& path, int w, int h, bool transparentBlue);
// Two frames of w x h (red, then green) with the given delay.
void WriteAnimatedGif(const std::filesystem::path& path, int w, int h, int delay);
// A 24-bit BMP whose pixel (x, y) is (red x*6, green y*30, blue 128).
void WriteBmp(const std::filesystem::path& path, int w, int h);

// A page view over `text` whose document is saved as `folder`/page.htm, laid
// out under the full tag maps with the caret and selection end given.
struct ImagePage {
  std::unique_ptr<pvtest::ViewedPage> p;
  ImagePage(const std::string& text, const std::filesystem::path& folder, int mode, int caret = -1,
            int selEnd = -1, int width = 400, int height = 600);
  CQuorinView& view() { return p->view; }
  PageRecord& page() { return p->page(); }
  std::string RecordPaint(int width = 400, int height = 600);
};

// A browse view with its own copy of `text`, holding the focus (the timer
// completes downloads only then), laid out once.
struct BrowsePage {
  std::unique_ptr<pvtest::ViewedPage> p;
  explicit BrowsePage(const std::string& text, int width = 400, int height = 300);
  CQuorinView& view() { return p->view; }
  // Runs the timer until no download runs (at most about ten seconds).
  void WaitForDownload();
};

using pvtest::TokenOf;

void ExpectImagesGolden(const std::string& name, const std::string& actual);

}  // namespace imtest
