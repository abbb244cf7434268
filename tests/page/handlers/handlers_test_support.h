#pragma once
// Pages laid out under the program's real tag maps, with what the handlers
// leave behind written as text for golden comparisons.

#include <string>

#include "page/view_support/page_view_fixture.h"

namespace hvtest {

using pvtest::InstallAllTagMaps;
using pvtest::TokenOf;

// A page laid out in `mode` (0 own, 1 Navigator, 2 Internet Explorer) with
// the caret and selection end placed before the layout.
struct HandlerPage : pvtest::ViewedPage {
  HandlerPage(const std::string& text, int mode, int caret = -1, int selEnd = -1, int width = 400,
              int height = 300);
};

// The paint pass recorded through a recording Dc.
inline std::string RecordPaint(HandlerPage& p, int width = 400, int height = 300) {
  return pvtest::RecordPaint(p, width, height);
}
// The element chain after the last pass: "kind@offset" entries, outermost first.
std::string ChainText(const PageRecord& page);

// Compares with tests/data/page_handlers/<name> (PV_UPDATE_GOLDEN=1 rewrites it).
void ExpectHandlerGolden(const std::string& name, const std::string& actual);

}  // namespace hvtest

namespace hvtest {
// The last "SelectFont ..." line of a recording before the TextOut of `run`;
// empty when the run is not drawn.
std::string FontBefore(const std::string& recording, const std::string& run);
// Number of recorded lines that begin with `prefix`.
int CountLines(const std::string& recording, const std::string& prefix);
}  // namespace hvtest
