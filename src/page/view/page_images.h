#pragma once
// Pictures of pages: the image cache entry every cache holds, loading a
// picture file into one, finding a picture by the attribute text written in
// the page (caches, finished downloads, local files), and starting the
// download of a picture on the web.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "imagefiles/dib_image.h"
#include "imagefiles/row_buffer.h"
#include "platform/gdi/dc.h"

class CQuorinView;
struct PageRecord;

struct ImageCacheEntry {
  std::unique_ptr<CDibImage> m_pImage;  // a ZKTGif, ZKTGeneric or ZKTAVI
  int m_bGif = 0;                       // 1 when m_pImage is a ZKTGif
  std::string m_strPath;                // the file it came from (a movie: the dynsrc text)
  std::string m_strPath2;               // the same text
  const RowBuffer* m_pRows = nullptr;   // 24-bit rows to draw from instead (never set by the page view)
  int m_nWidth = 0, m_nHeight = 0;
  int m_nReserved = 0;
  // The picture as 24-bit rows, top row first, made once when it first
  // serves as a background.
  std::vector<uint8_t> m_TileBits;
};

// Milliseconds of a steady clock (wraps; compare by unsigned difference).
unsigned PageClockMs();

// An address to fetch: longer than 5 characters and beginning with "http:"
// or "https:" (any case).
bool IsWebAddress(const std::string& key);

// Files fetched from the network are decoded only when they begin as a GIF,
// JPEG, PNG or BMP file does.
bool HasAllowedImageSignature(const std::string& path);

// A picture file as a cache entry: the program's GIF reader when the file
// is a GIF, else the general loader; null when neither reads it.
std::shared_ptr<ImageCacheEntry> LoadImageEntry(const std::string& path);

// The entry under `key` in the document's cache, else the view's browse cache.
std::shared_ptr<ImageCacheEntry> FindCachedImage(CQuorinView& view, const std::string& key);
// Puts an entry into the browse cache in browse mode, else the document's.
void StoreCachedImage(CQuorinView& view, const std::string& key, std::shared_ptr<ImageCacheEntry> entry);

// Records the local file of a finished download under `key`, removing a file
// recorded there before.
void RecordDownloadedFile(CQuorinView& view, const std::string& key, const std::string& file);

// The picture for the attribute text `key` of an img (src, or dynsrc when
// `movie`) or of a background: from the caches, else (layout pass only)
// loaded from the local file or the finished download. A picture on the web
// that is not there yet is asked for when no download runs (and, with
// `checkFailed`, when its download has not failed before). Null when there
// is no picture (yet).
std::shared_ptr<ImageCacheEntry> FindPageImage(CQuorinView& view, PageRecord& page, const std::string& key,
                                               bool movie, bool checkFailed);

// The entry's pixels as 24-bit top-down rows for tiling (made on first use).
plat::DibRows TileRowsOf(ImageCacheEntry& entry);
