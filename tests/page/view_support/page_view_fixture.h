#pragma once
// A page view over a page document with a given text, laid out at a given
// client size without any window, and helpers to dump what the layout left
// in the page record.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "page/view/quorin_doc.h"
#include "page/view/quorin_view.h"

namespace pvtest {

// Fills the tag maps as start-up does: every handler of the program bound.
void InstallAllTagMaps();

struct ViewedPage {
  CQuorinDoc doc;
  CQuorinView view;
  explicit ViewedPage(const std::string& text, int width = 400, int height = 300, int browserMode = 1);
  // A view whose first layout is made with what `prepare` set on the view
  // (a caret, a selection): nothing an earlier layout left serves it.
  ViewedPage(const std::string& text, int width, int height, const std::function<void(CQuorinView&)>& prepare);
  ~ViewedPage();
  void SetText(const std::string& text);
  void Relayout();
  PageRecord& page() { return view.m_Page; }
};

// A page laid out under the program's full tag maps (installed before the
// view is made), with no caret and no selection.
struct CaretlessPage : ViewedPage {
  CaretlessPage(const std::string& text, int width, int height, int browserMode = 1);
};

// The paint pass of `p` recorded through a recording Dc of the given size.
std::string RecordPaint(ViewedPage& p, int width, int height);

// Where a recorded paint drew `run`: the x and y of the first TextOut of
// exactly that text at or after `from` in the recording; {-1, -1} when none.
struct TextPlace {
  int x = -1, y = -1;
};
TextPlace PaintedAt(const std::string& recording, const std::string& run, size_t from = 0);

// Index of the first token whose text is `run`; -1 when none.
int TokenOf(const PageRecord& page, const std::string& text, const std::string& run);

// Tokens and lines as text: one line per token and per line record.
std::string DumpLayout(const PageRecord& page, const std::string& text);

// Compares `actual` with tests/data/page_view/<name>; PV_UPDATE_GOLDEN=1 rewrites the file.
void ExpectGolden(const std::string& name, const std::string& actual);

}  // namespace pvtest
