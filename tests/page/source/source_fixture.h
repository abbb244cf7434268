#pragma once
// A page document shown by a source view (and, where a test asks, a page
// view beside it), without any window: handlers are called directly.

#include <memory>
#include <string>

#include "page/source/source_view.h"
#include "page/view/quorin_doc.h"
#include "page/view/quorin_view.h"

namespace pvtest {

struct SourceViewed {
  CQuorinDoc doc;
  CSourceView view;
  std::unique_ptr<CQuorinView> page;  // only with `withPage`
  explicit SourceViewed(const std::string& text, int width = 400, int height = 300, bool withPage = false);
  ~SourceViewed();
  std::string Text() const { return std::string(view.Text()); }
  // Sets caret and selection end as a click and a drag would.
  void Select(int caret, int selEnd) { view.m_nCaret = caret, view.m_nSelEnd = selEnd; }
  void Key(unsigned key, bool shift = false, bool ctrl = false);
  void Type(const std::string& chars);
};

// What a paint of the view draws: one line per call of the recording context.
std::string RecordSourcePaint(CSourceView& view);

}  // namespace pvtest
