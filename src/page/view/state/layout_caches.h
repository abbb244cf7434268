#pragma once
// What a layout leaves beside the page record: the base font, the names
// the page defines and refers to, its title, and the fonts and per-table
// lists kept for the next layout.

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "page/engine/page_record.h"
#include "page/view/font_cache.h"
#include "page/view/link_folders.h"
#include "platform/gdi/font.h"
#include "platform/gdi/geometry.h"

// The numbers of the looks tokens are drawn with (PageRecord::m_TokenLook):
// the font (its width table, as fonts live as long as the view), the text
// colour and whether a form's frame goes around the token. A look keeps its
// number for the view's life, so a layout's numbers compare with the last one's.
class TokenLooks {
 public:
  int Of(const int* fontWidths, plat::ColorRef color, int inForm) {
    const Look look{fontWidths, color, inForm};
    if (look == last_) return lastNumber_;
    last_ = look;
    return lastNumber_ = numbers_.try_emplace(look, static_cast<int>(numbers_.size())).first->second;
  }

 private:
  using Look = std::tuple<const int*, plat::ColorRef, int>;
  std::map<Look, int> numbers_;
  Look last_{nullptr, 0, -1};
  int lastNumber_ = -1;
};

// Per-table lists of an earlier layout kept for their room (see CutWalkLists).
struct TableListSpares {
  std::vector<std::vector<int>> columnWidths, rowHeights, minWidths, fixedWidths;
};

struct LayoutCaches {
  plat::Font m_BaseFont = plat::Font::Create(19, 0, 0, 0, plat::FW_NORMAL, false, false, false, plat::ANSI_CHARSET, 0, 0,
                                             0, 0, "Times New Roman");
  std::vector<std::string> m_AnchorNames;
  // Anchor names linked to before they existed: each is warned about once.
  std::vector<std::string> m_WarnedAnchors;
  std::vector<std::string> m_ReferencedFolders;
  // The folder each link path names (see RememberReferencedFolder).
  LinkFolders m_LinkFolders;
  std::string m_strTitle;
  std::vector<std::unique_ptr<FontCacheEntry>> FontCache;
  FontIndex m_FontIndex;
  // The cached font whose measurements the walk took last (null: none yet).
  FontCacheEntry* m_pStyleFont = nullptr;
  // By font stack depth, the font in use when that state was pushed: most
  // end tags bring back the font of their start tag, found here without a
  // search (checked like any cached font before it is used).
  std::vector<FontCacheEntry*> m_FontStackFonts;
  TokenLooks m_TokenLooks;
  // The cached font whose width table is `widths` (null: none).
  const FontCacheEntry* FontWithWidths(const int* widths) const {
    for (const auto& e : FontCache)
      if (e->widths == widths) return e.get();
    return nullptr;
  }
  // The per-table lists of the last layout, by table, reused by the next one.
  TableListSpares m_TableListSpares;
  // Records of frames let go, reset with their arrays' room, taken again for
  // later frames: a frameset page may lay out hundreds of frames, and a new
  // record's arrays cost more than a short frame's layout.
  std::vector<std::unique_ptr<PageRecord>> m_SpareSubPages;
};
