#pragma once
// Painting: the page's background image as 24-bit rows (set by the body
// handler; empty: none) and the cache entry whose pixels they show, whether
// the paint goes to a printer, when the last paint ran, and where the
// running paint walk drew the caret bar (to invert it back).

#include <memory>

#include "platform/gdi/dc.h"

struct ImageCacheEntry;

struct PaintState {
  plat::DibRows m_BgTile;
  std::shared_ptr<ImageCacheEntry> m_BgEntry;
  int m_bPrinting = 0;
  unsigned m_nLastPaintTime = 0;
  plat::Point m_ptCaretBar{};
  // How high the bar drawn at m_ptCaretBar is (0: none is drawn there, the
  // caret stands at a selection), and whether the running walk drew it. A
  // bar may reach below its line (a caret in text a field hides, where the
  // text's font is taller than the line): drawing it again, or taking it
  // away, takes its own height, not its line's.
  int m_nCaretBarHeight = 0;
  bool m_bCaretBarDrawn = false;
  // The line height of the font the running walk had where it reached the
  // caret (0: not there yet). A bar the walk draws only once past the caret
  // (behind trailing spaces, at a later tag) is as high as the caret's text,
  // not as the font of what follows it.
  int m_nCaretFontHeight = 0;
  // The select the running walk is inside (its start tag's place; -1:
  // none), and the clip the walk had outside it.
  int m_nSelectStart = -1;
  plat::Rect m_rcOutsideSelect{};
};
