#pragma once
// Pages laid out under the program's tag maps for the frame, marquee and
// sound tests: edit views, and browse views of a page file with their own text.

#include <string>

#include "page/view_support/page_view_fixture.h"

namespace frtest {

using pvtest::InstallAllTagMaps;

struct EditPage : pvtest::ViewedPage {
  EditPage(const std::string& text, int mode, int caret = -1, int width = 600, int height = 400);
};

// A browse view showing `text` as its own text, as if opened from `docPath`.
struct BrowsePage : pvtest::ViewedPage {
  BrowsePage(const std::string& text, const std::string& docPath, int mode = 2, int width = 600, int height = 400);
  // Browses `text` as the file `docPath` and lays it out.
  void Show(const std::string& text, const std::string& docPath);
};

inline std::string RecordPaint(pvtest::ViewedPage& p, int width = 600, int height = 400) {
  return pvtest::RecordPaint(p, width, height);
}
// Frame records, the frame rectangle stack and the frameset state.
std::string DescribeFrames(const PageRecord& page, const CQuorinView& view);
// Compares with tests/data/page_frames/<name> (PV_UPDATE_GOLDEN=1 rewrites it).
void ExpectFramesGolden(const std::string& name, const std::string& actual);

}  // namespace frtest
