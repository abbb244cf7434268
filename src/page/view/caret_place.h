#pragma once
// Where the caret and the selection end stand on the laid-out page, read
// from the places the layout gave the tokens. The layout ends by placing
// them, and so does every caret move that needs no new layout; painting
// only reads them.

#include <string_view>

struct PageRecord;

// Sets the caret's and the selection end's places (m_ptCaret, m_ptSelEnd)
// and, when the selection is exactly one image, its box (m_SelImageBox,
// m_nCaretImageWidth/Height, the caret at its top-left corner) and the map
// it uses (m_strSelImageMap, m_pEditedArea, the map's end in m_MapAreas).
void PlaceCaret(PageRecord& page, std::string_view text);
