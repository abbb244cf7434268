#pragma once
// The page document and view that every input of a page-view target is shown
// in. Making a view per input cost more than laying out a small page (its
// fonts, command maps and first growth of the layout arrays); the one view is
// instead reset to a new view's state as each input ends, so each input
// starts from exactly what a new view would.
//
// Resetting at the end rather than at the start lets go of what an input
// made while the input runs: libFuzzer runs an input again, and may scan the
// whole heap for leaks, whenever the input ends with more allocations than
// frees, which every page larger than the one before it did. For the same
// reason the room the view keeps for its next layouts (resumable points,
// per-table lists) goes too: a page of more tables or points than any
// before it would otherwise leave its new room behind.
#include <QCoreApplication>

#include "page/view/quorin_doc.h"
#include "page/view/quorin_view.h"

struct ReusedPageView {
  CQuorinDoc doc;
  CQuorinView view;
};

// The view for one input, reset to a new view's state when the input ends.
// Make it after the Qt application is up and the tag maps are filled.
class PageViewForInput {
 public:
  PageViewForInput() : shown_(Shared()) {}
  ~PageViewForInput() {
    shown_.view.ResetForNewPage();
    shown_.view.ReleaseKeptRoom();
    // What the program's event loop would have delivered by now: a
    // download's worker hands its end back to the user-interface thread,
    // and that queued hand-back holds the job's record until it is run.
    QCoreApplication::sendPostedEvents();
  }
  PageViewForInput(const PageViewForInput&) = delete;
  PageViewForInput& operator=(const PageViewForInput&) = delete;

  CQuorinDoc& doc() { return shown_.doc; }
  CQuorinView& view() { return shown_.view; }

 private:
  static ReusedPageView& Shared() {
    static ReusedPageView* shown = [] {
      auto* made = new ReusedPageView;
      made->doc.AddView(&made->view);
      return made;
    }();
    return *shown;
  }

  ReusedPageView& shown_;
};
