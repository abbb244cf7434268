// The element chain kept in the page record: two int slots per entry.
#include "page/engine/element_chain.h"

#include "page/engine/page_record.h"

// Indexed by ElementKind, so the order must follow the enum: kind 10 has its menu text at 10 and
// its dialog title at 28.
const char* const g_ElementKindTexts[36] = {
    "", "Image Pr&operties...", "Horizontal Rule Pr&operties...", "Input Field Pr&operties...",
    "Frame Pr&operties...", "Ordered List Item Propertie&s...", "Bulletted List Item Pr&operties...",
    "Ordered List Pr&operties...", "Bulleted List Pr&operties...", "Link Pr&operties...",
    "Table Cell Pr&operties...", "Table Pr&operties...", "Textarea Pr&operties...", "Select Pr&operties...",
    "Form Properties", "Header Pr&operties...", "Marquee Pr&operties...", "Frameset Pr&operties...",
    "Document Properties", "Image Properties", "Horizontal Rule Properties", "Input Field Properties",
    "Frame Properties", "Ordered List Item Properties", "Bulletted List Item Properties",
    "Ordered List Properties", "Bulletted List Properties", "Link Properties", "Table Cell Properties",
    "Table Properties", "Textarea Properties", "Select Properties", "Form Properties", "Header Properties",
    "Marquee Properties", "Frameset Properties"};

void PushElementChain(PageRecord& page, ElementChainEntry entry) {
  const size_t slot = static_cast<size_t>(page.m_nElementChainDepth) * 2;
  // Grows by 32 entries at a time: at depth 0 an empty array becomes 64 ints. The array is never
  // shortened here, so its size says nothing about the depth.
  if (page.m_ElementChain.size() < slot + 2) page.m_ElementChain.resize(slot + 64);
  page.m_ElementChain[slot] = entry.kind;
  page.m_ElementChain[slot + 1] = entry.offset;
  ++page.m_nElementChainDepth;
}

ElementChainEntry ElementChainAt(const PageRecord& page, int index) {
  const size_t slot = static_cast<size_t>(index) * 2;
  // The bound is the array, not the depth. An index at or past m_nElementChainDepth can yield a
  // leftover or zero entry, so callers must stop at the depth themselves.
  if (index < 0 || slot + 1 >= page.m_ElementChain.size()) return {};
  return {page.m_ElementChain[slot], page.m_ElementChain[slot + 1]};
}

// The old entries stay in the array until later pushes overwrite them.
void ClearElementChain(PageRecord& page) { page.m_nElementChainDepth = 0; }
