// Finding and loading the pictures of pages.
#include "page/view/page_images.h"

#include <chrono>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "imagefiles/avi_image.h"
#include "imagefiles/gif_image.h"
#include "imagefiles/toolkit_image.h"
#include "page/engine/color_text.h"
#include "page/engine/paths.h"
#include "page/view/quorin_doc.h"
#include "page/view/page_download.h"
#include "page/view/quorin_view.h"
#include "page/view/tag_handler_support.h"
#include "platform/os/temp_file.h"

namespace fs = std::filesystem;

unsigned PageClockMs() {
  return static_cast<unsigned>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count());
}

bool IsWebAddress(const std::string& key) {
  if (key.size() <= 5) return false;
  // Six characters serve both schemes: "http:/" matches on its first five, "https:" on all six.
  // The size check above guarantees that many.
  std::string head = key.substr(0, 6);
  for (char& c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return head.compare(0, 5, "http:") == 0 || head == "https:";
}

bool HasAllowedImageSignature(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  unsigned char b[8] = {};
  in.read(reinterpret_cast<char*>(b), sizeof b);
  // A short or unopened file gives a small count, and each test below first checks that its bytes
  // were really read.
  const auto n = in.gcount();
  if (n >= 4 && std::memcmp(b, "GIF8", 4) == 0) return true;
  if (n >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF) return true;
  static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  if (n >= 8 && std::memcmp(b, kPng, 8) == 0) return true;
  return n >= 2 && b[0] == 'B' && b[1] == 'M';
}

namespace {

std::shared_ptr<ImageCacheEntry> MakeEntry(std::unique_ptr<CDibImage> image, int gif, const std::string& path) {
  auto entry = std::make_shared<ImageCacheEntry>();
  // The size is read before the image is moved into the entry, since the pointer is null
  // afterwards.
  entry->m_nWidth = image->GetWidth(), entry->m_nHeight = image->GetHeight();
  entry->m_pImage = std::move(image);
  entry->m_bGif = gif;
  entry->m_strPath = entry->m_strPath2 = path;
  return entry;
}

bool Usable(const CDibImage& image) { return image.GetWidth() > 0 && image.GetHeight() > 0; }

}  // namespace

std::shared_ptr<ImageCacheEntry> LoadImageEntry(const std::string& path) {
  // A GIF that the GIF reader rejects, or that has no area, falls through to the general loader.
  // Its entry then has m_bGif 0, which must match the class actually held in m_pImage.
  if (IsGifFile(path)) {
    auto gif = std::make_unique<ZKTGif>();
    if (gif->Load(path) > 0 && Usable(*gif)) return MakeEntry(std::move(gif), 1, path);
  }
  auto generic = std::make_unique<ZKTGeneric>();
  if (generic->Load(path) > 0 && Usable(*generic)) return MakeEntry(std::move(generic), 0, path);
  return nullptr;
}

std::shared_ptr<ImageCacheEntry> FindCachedImage(CQuorinView& view, const std::string& key) {
  // The document's cache is searched first even in browse mode, where StoreCachedImage writes to
  // the browse cache: an entry under the same key in the document hides the one stored there.
  if (CQuorinDoc* doc = view.GetQuorinDoc()) {
    auto it = doc->DocImageCache.find(key);
    if (it != doc->DocImageCache.end()) return it->second;
  }
  auto it = view.m_Browse.BrowseImageCache.find(key);
  return it == view.m_Browse.BrowseImageCache.end() ? nullptr : it->second;
}

void StoreCachedImage(CQuorinView& view, const std::string& key, std::shared_ptr<ImageCacheEntry> entry) {
  CQuorinDoc* doc = view.GetQuorinDoc();
  if (view.m_Browse.m_bBrowseMode || !doc)
    view.m_Browse.BrowseImageCache[key] = std::move(entry);
  else
    doc->DocImageCache[key] = std::move(entry);
}

void RecordDownloadedFile(CQuorinView& view, const std::string& key, const std::string& file) {
  auto it = view.m_Download.DownloadedFileMap.find(key);
  // The old file goes only when the path differs; recording the same path again must not delete
  // the file just fetched. A failed removal is ignored.
  if (it != view.m_Download.DownloadedFileMap.end() && it->second != file) {
    std::error_code ec;
    fs::remove(it->second, ec);
  }
  view.m_Download.DownloadedFileMap[key] = file;
}

namespace {

void StartImageDownload(CQuorinView& view, const std::string& key) {
  const std::string file = plat::MakeTempFile("pvl");
  if (file.empty()) {
    view.m_Browse.FailedUrlSet.insert(key);  // nowhere to put it: do not ask again
    return;
  }
  // The key stays as the page wrote it, because the caches and DownloadedFileMap are searched by
  // that text; only the address handed to the download is resolved against the page's location.
  view.m_Download.m_strDownloadKey = key;
  view.m_Download.m_strDownloadFile = file;
  view.StartFileDownload(ResolveUrl(key, view.m_Browse.m_strLocation), file);
}

// The local file of a picture: the page's own file, or the finished download
// (only when it looks like a picture). Empty when there is none.
std::string PictureFile(CQuorinView& view, const std::string& key, const std::string& downloaded) {
  if (view.m_Browse.m_bLocalPage) {
    const std::string path = view.MakeAbsolutePathForPage(key);
    // A relative result would depend on the process's current folder.
    if (path.empty() || path[0] != '/') return {};
    std::error_code ec;
    return fs::is_regular_file(path, ec) ? path : std::string();
  }
  std::error_code ec;
  if (downloaded.empty() || !fs::is_regular_file(downloaded, ec)) return {};
  // The content decides, not the name or address: a fetched file that does not begin like a known
  // picture counts as no picture.
  return HasAllowedImageSignature(downloaded) ? downloaded : std::string();
}

std::shared_ptr<ImageCacheEntry> FindMovie(CQuorinView& view, PageRecord& page, const std::string& key) {
  if (auto entry = FindCachedImage(view, key)) return entry;
  // A paint pass gets movies from the cache only; opening the file is left to the layout pass.
  if (page.m_bPaintPass) return nullptr;
  const std::string path = view.MakeAbsolutePathForPage(key);
  std::error_code ec;
  if (path.empty() || path[0] != '/' || !fs::is_regular_file(path, ec)) return nullptr;
  auto movie = std::make_unique<ZKTAVI>();
  if (movie->Load(path) <= 0 || !Usable(*movie)) return nullptr;
  // The entry carries the key, not the resolved path, as its path text.
  auto entry = MakeEntry(std::move(movie), 0, key);
  StoreCachedImage(view, key, entry);
  return entry;
}

}  // namespace

std::shared_ptr<ImageCacheEntry> FindPageImage(CQuorinView& view, PageRecord& page, const std::string& key,
                                               bool movie, bool checkFailed) {
  RememberReferencedFolder(view, key);
  if (movie) return FindMovie(view, page, key);
  auto done = view.m_Download.DownloadedFileMap.find(key);
  const std::string downloaded = done == view.m_Download.DownloadedFileMap.end() ? std::string() : done->second;
  // The caches come before any download or file access, so a picture already loaded is returned in
  // paint passes too.
  if (auto entry = FindCachedImage(view, key)) return entry;
  if (IsWebAddress(key) || (!view.m_Browse.m_bLocalPage && downloaded.empty())) {
    // A view runs one download at a time. If three pictures are missing, the first call starts a
    // download and the other two get null, to be asked for again by a later call. A request still
    // marked as cancelled also holds back a new one.
    const bool failed = checkFailed && view.m_Browse.FailedUrlSet.count(key) != 0;
    if (!failed && !view.m_Download.m_bDownloading && view.m_Download.m_pDownload &&
        !view.m_Download.m_pDownload->m_bCancel.load())
      StartImageDownload(view, key);
    return nullptr;
  }
  if (page.m_bPaintPass) return nullptr;
  const std::string path = PictureFile(view, key, downloaded);
  if (path.empty()) return nullptr;
  auto entry = LoadImageEntry(path);
  // Only successes are stored, so a file that failed to decode is read again on the next layout
  // pass.
  if (entry) StoreCachedImage(view, key, entry);
  return entry;
}

// The returned rows point into the entry's m_TileBits, so the entry must outlive them and that
// buffer must not be resized meanwhile.
plat::DibRows TileRowsOf(ImageCacheEntry& entry) {
  const int w = entry.m_nWidth, h = entry.m_nHeight;
  // Rows are packed without padding: a picture 10 pixels wide has a stride of 30 bytes, and its
  // row 2 starts at byte 60.
  const size_t stride = static_cast<size_t>(w) * 3;
  if (entry.m_TileBits.empty() && w > 0 && h > 0) {
    // Filled with 0xFF first, so the tile is white when the entry has neither rows nor an image. A
    // non-empty buffer is what marks the conversion as done.
    entry.m_TileBits.assign(stride * static_cast<size_t>(h), 0xFF);
    for (int y = 0; y < h; ++y) {
      uint8_t* row = entry.m_TileBits.data() + stride * static_cast<size_t>(y);
      if (entry.m_pRows && *entry.m_pRows)
        std::memcpy(row, (*entry.m_pRows)[y], stride);
      else if (entry.m_pImage)
        entry.m_pImage->GetRgbRow(y, row);
    }
  }
  plat::DibRows rows;
  rows.width = w, rows.height = h, rows.bitsPerPixel = 24;
  rows.bits = entry.m_TileBits.empty() ? nullptr : entry.m_TileBits.data();
  rows.stride = static_cast<int>(stride);
  return rows;
}

void CQuorinView::LoadPageBackground(PageRecord& page, const std::string& key) {
  auto entry = FindPageImage(*this, page, key, false, false);
  // With no picture yet, the page's background fields stay as they were; a later call can fill
  // them in.
  if (!entry) return;
  // The page holds plain pointers and owns nothing; the entry is kept alive by the cache it was
  // found in or stored to.
  page.m_pBgImage = entry.get();
  page.m_pBgRows = entry->m_pRows;
  page.m_nBgWidth = entry->m_nWidth, page.m_nBgHeight = entry->m_nHeight;
  if (&page == &m_Page) {
    m_Paint.m_BgTile = TileRowsOf(*entry);
    // Sharing ownership here keeps the pixels behind m_BgTile valid even if the cache drops the
    // entry. The tile is replaced first, so it no longer points into the previous entry when that
    // one is released.
    m_Paint.m_BgEntry = entry;
  }
}
