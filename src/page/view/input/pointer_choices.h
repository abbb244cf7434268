#pragma once
// What the page view shows for the pointer: the cursor over a page point and
// the context menu that suits what lies at the caret. Both read only the
// page's last layout and whether the view browses.

#include "page/engine/page_record.h"
#include "page/view/state/browse_state.h"
#include "platform/gdi/geometry.h"

// The page view's own cursor resource while a text is dragged.
constexpr unsigned kPageDragCursor = 166;

// The cursor for a document point: an arrow over the selected image and on
// frameset pages, the link cursor over a link in browse mode, the drag
// cursor while a text is dragged, else the I-beam.
unsigned CursorAt(const PageRecord& page, const BrowseState& browse, plat::Point docPoint);

// The caret stands on a link that a click in browse mode follows: an href
// (not a named anchor), known from the style at the caret joined with the
// style over the selection.
bool CaretOnFollowedLink(const PageRecord& page);

// The context menu resource for the caret: frameset page, form, link,
// element with a parent, otherwise the page's.
unsigned ChooseContextMenu(const PageRecord& page);
