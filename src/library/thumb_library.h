#pragma once
// The items of a thumbnail library and the library file (.ilb) that stores
// exactly them: ten parallel arrays, one element per item, then the
// position of the item placed last.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/archive/archive.h"

// 64 rows of 64 application-palette indices, top row first.
constexpr int kThumbSize = 64;
constexpr size_t kThumbBytes = kThumbSize * kThumbSize;
using ThumbBlock = std::array<uint8_t, kThumbBytes>;
// The cube's white: what a fresh thumbnail holds around its picture.
constexpr uint8_t kThumbWhite = 235;

// One whole item as it is handed from one library to another; the selection
// flag is not part of it.
struct ThumbItem {
  std::string path, description, widthText, heightText, typeName;
  ThumbBlock thumbnail{};
  int x = 0, y = 0;
  std::string sizeText;
};

struct ThumbLibrary {
  std::vector<std::string> m_Paths;
  std::vector<std::string> m_Descriptions;
  std::vector<std::string> m_WidthTexts;
  std::vector<std::string> m_HeightTexts;
  std::vector<std::string> m_TypeNames;
  std::vector<std::string> m_SizeTexts;
  std::vector<ThumbBlock> m_Thumbnails;
  // Cell positions in thumbnail-view coordinates; the file keeps them as
  // signed 16-bit words, so every position set is clamped to that range.
  std::vector<int> m_ItemX;
  std::vector<int> m_ItemY;
  // Non-zero: selected (1 from the thumbnail view and new items, 2 from the
  // report view).
  std::vector<uint16_t> m_Selected;

  int Count() const { return static_cast<int>(m_Paths.size()); }
  bool Valid(int index) const { return index >= 0 && index < Count(); }
  void Append(const ThumbItem& item, uint16_t selected);
  void Erase(int index);
  void Clear();
  ThumbItem Item(int index) const;
  // True when the ten arrays have the same length.
  bool Consistent() const;
};

// Clamps a position to what the file can hold.
int ClampThumbPosition(int v);

// Writes or reads the library file's record; m_LastX and m_LastY travel
// with it. Loading throws plat::ArchiveError on anything that breaks the
// layout, including arrays of different lengths.
void StoreThumbLibrary(plat::Archive& ar, const ThumbLibrary& lib, int lastX, int lastY);
void LoadThumbLibrary(plat::Archive& ar, ThumbLibrary& lib, int& lastX, int& lastY);
