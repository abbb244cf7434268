/*
 * Keeps the items of a library as parallel arrays, in which one index stands for the same item
 * everywhere, and writes them to and reads them from an archive. Appending and erasing touch all
 * arrays together to keep their lengths equal, and both storing and loading check that rule.
 * Positions are clamped to 16 bits on the way in because the archive holds them as words. The
 * archive has no field names, so reading must follow the exact order of writing.
 */
#include "library/thumb_library.h"

#include <algorithm>
#include <limits>

void ThumbLibrary::Append(const ThumbItem& item, uint16_t selected) {
  m_Paths.push_back(item.path);
  m_Descriptions.push_back(item.description);
  m_WidthTexts.push_back(item.widthText);
  m_HeightTexts.push_back(item.heightText);
  m_TypeNames.push_back(item.typeName);
  m_SizeTexts.push_back(item.sizeText);
  m_Thumbnails.push_back(item.thumbnail);
  m_ItemX.push_back(ClampThumbPosition(item.x));
  m_ItemY.push_back(ClampThumbPosition(item.y));
  m_Selected.push_back(selected);
}

// An array left out here would shift against the others from this index on. A new per-item array
// therefore has to be added here and in Append, Item, Consistent and the store and load functions
// alike.
void ThumbLibrary::Erase(int index) {
  if (!Valid(index)) return;
  auto erase = [index](auto& v) { v.erase(v.begin() + index); };
  erase(m_Paths);
  erase(m_Descriptions);
  erase(m_WidthTexts);
  erase(m_HeightTexts);
  erase(m_TypeNames);
  erase(m_SizeTexts);
  erase(m_Thumbnails);
  erase(m_ItemX);
  erase(m_ItemY);
  erase(m_Selected);
}

void ThumbLibrary::Clear() { *this = ThumbLibrary(); }

// The selection is not part of the copy, so Append takes it as a separate argument. An index
// outside the items gives a default item.
ThumbItem ThumbLibrary::Item(int index) const {
  ThumbItem item;
  if (!Valid(index)) return item;
  item.path = m_Paths[index];
  item.description = m_Descriptions[index];
  item.widthText = m_WidthTexts[index];
  item.heightText = m_HeightTexts[index];
  item.typeName = m_TypeNames[index];
  item.sizeText = m_SizeTexts[index];
  item.thumbnail = m_Thumbnails[index];
  item.x = m_ItemX[index];
  item.y = m_ItemY[index];
  return item;
}

bool ThumbLibrary::Consistent() const {
  const size_t n = m_Paths.size();
  return m_Descriptions.size() == n && m_WidthTexts.size() == n && m_HeightTexts.size() == n &&
         m_TypeNames.size() == n && m_SizeTexts.size() == n && m_Thumbnails.size() == n && m_ItemX.size() == n &&
         m_ItemY.size() == n && m_Selected.size() == n;
}

// Limits a position to -32768 .. 32767, so 40000 becomes 32767 rather than wrapping to a negative
// place when stored as a word.
int ClampThumbPosition(int v) {
  return std::clamp(v, int{std::numeric_limits<int16_t>::min()}, int{std::numeric_limits<int16_t>::max()});
}

namespace {

void StorePositions(plat::Archive& ar, const std::vector<int>& positions) {
  std::vector<uint16_t> words;
  words.reserve(positions.size());
  // The sign survives as two's complement: -5 is written as 65531, and ReadPositions turns that
  // back into -5.
  for (int v : positions) words.push_back(static_cast<uint16_t>(static_cast<int16_t>(ClampThumbPosition(v))));
  ar.WriteWordArray(words);
}

// Every array must describe the same items as the paths: an array of
// another length would leave items half-described.
void RequireItemCount(size_t got, size_t items) {
  if (got != items) plat::Archive::Fail("library arrays of different lengths");
}

std::vector<std::string> ReadItemStrings(plat::Archive& ar, size_t items) {
  std::vector<std::string> strings = ar.ReadStringArray();
  RequireItemCount(strings.size(), items);
  return strings;
}

std::vector<int> ReadPositions(plat::Archive& ar, size_t items) {
  const std::vector<uint16_t> words = ar.ReadWordArray();
  RequireItemCount(words.size(), items);
  std::vector<int> positions;
  positions.reserve(words.size());
  // Without the step through int16_t, places left of or above the origin would come back as large
  // positive numbers.
  for (uint16_t w : words) positions.push_back(static_cast<int16_t>(w));
  return positions;
}

}  // namespace

void StoreThumbLibrary(plat::Archive& ar, const ThumbLibrary& lib, int lastX, int lastY) {
  // Checked before the first write, as the loader rejects arrays of different lengths.
  if (!lib.Consistent()) plat::Archive::Fail("library arrays of different lengths");
  ar.WriteStringArray(lib.m_Paths);
  ar.WriteStringArray(lib.m_Descriptions);
  ar.WriteStringArray(lib.m_WidthTexts);
  ar.WriteStringArray(lib.m_HeightTexts);
  ar.WriteStringArray(lib.m_TypeNames);
  StorePositions(ar, lib.m_ItemX);
  StorePositions(ar, lib.m_ItemY);
  ar.WriteStringArray(lib.m_SizeTexts);
  ar.WriteWordArray(lib.m_Selected);
  // No count is written here; the loader takes the number of blocks from the number of paths.
  for (const ThumbBlock& block : lib.m_Thumbnails) ar.WriteBytes(block);
  ar.WriteI32(lastX);
  ar.WriteI32(lastY);
}

// The number of paths sets the length required of every later array. `lib` and the last place are
// assigned only after everything was read. The room check for the thumbnails divides the remaining
// bytes by kThumbBytes instead of multiplying the item count, so a huge count cannot overflow it;
// the 8 bytes set aside are the two closing integers.
void LoadThumbLibrary(plat::Archive& ar, ThumbLibrary& lib, int& lastX, int& lastY) {
  ThumbLibrary loaded;
  loaded.m_Paths = ar.ReadStringArray();
  const size_t items = loaded.m_Paths.size();
  loaded.m_Descriptions = ReadItemStrings(ar, items);
  loaded.m_WidthTexts = ReadItemStrings(ar, items);
  loaded.m_HeightTexts = ReadItemStrings(ar, items);
  loaded.m_TypeNames = ReadItemStrings(ar, items);
  loaded.m_ItemX = ReadPositions(ar, items);
  loaded.m_ItemY = ReadPositions(ar, items);
  loaded.m_SizeTexts = ReadItemStrings(ar, items);
  loaded.m_Selected = ar.ReadWordArray();
  RequireItemCount(loaded.m_Selected.size(), items);
  // The blocks and the two closing integers must all be there before any
  // block is allocated.
  if (ar.Remaining() < 8 || (ar.Remaining() - 8) / kThumbBytes < items)
    plat::Archive::Fail("thumbnails missing");
  loaded.m_Thumbnails.resize(items);
  for (ThumbBlock& block : loaded.m_Thumbnails) ar.ReadBytes(block);
  const int x = ar.ReadI32();
  const int y = ar.ReadI32();
  lib = std::move(loaded);
  // The next item is placed 128 pixels on from these; keep that in range.
  lastX = ClampThumbPosition(x);
  lastY = ClampThumbPosition(y);
}
