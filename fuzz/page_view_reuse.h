#pragma once
// The page document and view that every input of a page-view target is shown
// in. Making a view per input cost more than laying out a small page (its
// fonts, command maps and first growth of the layout arrays); the view is
// instead reset to a new view's state before each input, so each input still
// starts from exactly what a new view would.
#include "page/view/quorin_doc.h"
#include "page/view/quorin_view.h"

struct ReusedPageView {
  CQuorinDoc doc;
  CQuorinView view;
};

// Call after the Qt application is up and the tag maps are filled.
inline ReusedPageView& ResetPageView() {
  static ReusedPageView* shown = [] {
    auto* made = new ReusedPageView;
    made->doc.AddView(&made->view);
    return made;
  }();
  shown->view.ResetForNewPage();
  return *shown;
}
