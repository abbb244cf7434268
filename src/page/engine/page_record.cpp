#include "page/engine/page_record.h"

#include <algorithm>
#include <array>
#include <limits>
#include <tuple>
#include <utility>

#include "platform/os/memory_advice.h"

std::string g_ParentButtonText;
int g_LastDialogResult = 0;

PageRecord::PageRecord() = default;
PageRecord::~PageRecord() = default;
PageRecord& PageRecord::operator=(PageRecord&&) = default;

namespace {

// An empty page's arrays first take room for this many entries, then double:
// a frame's short page needs a few dozen, and a frameset page may lay out
// hundreds of frames, each with arrays of its own that start empty.
constexpr size_t kFirstArrayRoom = 64;
constexpr int kElementChainSize = 1000;

// The room an array grows to so that it holds entry `index`.
size_t RoomToHold(int index) {
  size_t wanted = kFirstArrayRoom;
  while (wanted <= static_cast<size_t>(index)) wanted *= 2;
  return wanted;
}

template <typename... Arrays>
void GrowTo(int index, Arrays&... arrays) {
  if (index < 0) return;
  const size_t wanted = RoomToHold(index);
  ((arrays.size() < wanted ? arrays.resize(wanted) : void()), ...);
}

// The per-token arrays, reserved and grown together.
std::array<std::vector<int>*, 11> TokenArrays(PageRecord& page) {
  return {&page.m_TokenStart,  &page.m_TokenEnd,  &page.m_TokenX,   &page.m_TokenY,         &page.m_TokenWidth,
          &page.m_TokenHeight, &page.m_TokenLine, &page.m_TokenTop, &page.m_TokenBoxHeight, &page.m_TokenStyle,
          &page.m_TokenLook};
}

}  // namespace

void SetPageDefaults(PageRecord& page) {
  page.m_strCaption.clear();
  page.m_bCollectCaption = 0;
  page.m_nFrameCount = 0;
  page.m_nHitFrame = -1;
  page.m_nFrameIndex = -1;
  page.m_nCaret = -1;
  page.m_nSelEnd = -1;
  page.m_bActiveEndIsStart = 0;
  page.m_bScrollToCaret = 0;
  page.m_nTableCount = 0;
  page.m_bDragMove = 0;
  page.m_pBgRows = nullptr;
  page.m_pBgImage = nullptr;
  page.m_nResizeCorner = 0;
  page.m_nRectEdit = page.m_nCircleEdit = page.m_nPolyEdit = 0;
  page.m_pOwnText = nullptr;
  page.m_nSelHotspot = 0;
  page.m_pEditedArea = nullptr;
  page.m_bAddCircleArea = page.m_bAddPolygonArea = page.m_bAddPolyPoint = 0;
  page.m_bAddRectArea = page.m_bDeletePolyPoint = 0;
  page.m_bFramesetPage = 0;
  page.m_bAnimated = 0;
  page.m_bCaretInOrderedList = 0;
  page.m_bCaretInBulletList = 0;
  page.m_nElementChainDepth = 0;
  for (auto* a : {&page.m_TokenStart, &page.m_TokenEnd, &page.m_TokenX, &page.m_TokenY, &page.m_TokenWidth,
                  &page.m_TokenHeight, &page.m_TokenLine, &page.m_LineY, &page.m_LineRight, &page.m_LineTop,
                  &page.m_LineBottom})
    a->clear();
  page.m_nTokenRoom = 0;
  page.m_ElementChain.assign(kElementChainSize, 0);
}

void ResetPageKeepingRoom(PageRecord& page) {
  PageRecord fresh;
  auto keepRoom = [](auto& kept, auto& made) {
    kept.clear();
    made.swap(kept);
  };
  using P = PageRecord;
  for (auto array : {&P::m_TokenStart, &P::m_TokenEnd, &P::m_TokenX, &P::m_TokenY, &P::m_TokenWidth,
                     &P::m_TokenHeight, &P::m_TokenLine, &P::m_TokenTop, &P::m_TokenBoxHeight, &P::m_TokenStyle,
                     &P::m_TokenLook, &P::m_LineY, &P::m_LineRight, &P::m_LineTop, &P::m_LineBottom, &P::m_ElementChain,
                     &P::m_AlignStack})
    keepRoom(page.*array, fresh.*array);
  for (auto perByte : {&P::m_CharWidths, &P::m_CharHeights}) {
    // Their room starts at zero again, as a new record's does.
    (page.*perByte).ClearToZeros();
    keepRoom(page.*perByte, fresh.*perByte);
  }
  ForEachFontStack(page, fresh, keepRoom);
  keepRoom(page.m_LineBoxes, fresh.m_LineBoxes);
  auto kept = page.ByTable();
  auto made = fresh.ByTable();
  [&]<size_t... I>(std::index_sequence<I...>) {
    (keepRoom(std::get<I>(kept), std::get<I>(made)), ...);
  }(std::make_index_sequence<std::tuple_size_v<decltype(kept)>>{});
  page = std::move(fresh);
  SetPageDefaults(page);
}

void ReserveTokenArrays(PageRecord& page, int index) {
  if (index < 0) return;
  const size_t room = RoomToHold(index);
  for (auto* a : TokenArrays(page)) a->reserve(room);
}

void GrowTokenArraysTo(PageRecord& page, int index) {
  // Past the room reserved for a page's tokens, to the next size.
  const size_t needed = index < 0 ? 0 : static_cast<size_t>(index) + 1;
  size_t room = std::numeric_limits<size_t>::max();
  for (auto* a : TokenArrays(page)) {
    if (a->size() < needed) a->resize(plat::SizeWithinReservedRoom(needed, a->capacity(), RoomToHold(index)));
    room = std::min(room, a->size());
  }
  page.m_nTokenRoom = static_cast<int>(room);
}

void GrowLineArrays(PageRecord& page, int index) {
  // Asked at every line's end: the four lists mostly have the room already.
  const size_t wanted = static_cast<size_t>(index);
  if (index >= 0 && wanted < page.m_LineY.size() && wanted < page.m_LineRight.size() &&
      wanted < page.m_LineTop.size() && wanted < page.m_LineBottom.size())
    return;
  GrowTo(index, page.m_LineY, page.m_LineRight, page.m_LineTop, page.m_LineBottom);
}

PageRecord& StyleSavePage() {
  static PageRecord page;
  return page;
}
