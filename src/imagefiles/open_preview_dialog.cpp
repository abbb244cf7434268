/*
 * Fills the preview pane of a file dialog and the four text lines that go with it. OnPreview asks
 * for the selected file's information, then hands the path to a GIF, general image or page
 * template loader, which writes 24-bit pixels into one shared row buffer; OnDrawItem draws from
 * that buffer and OnTimer moves on to the next frame. The buffer holds one pane-sized area per
 * frame, so the pane size must be known before it is made, and the frame count may rise only once
 * the buffer has that many areas.
 */
#include "imagefiles/open_preview_dialog.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "imagefiles/app_palette.h"
#include "imagefiles/byte_io.h"
#include "imagefiles/gif_image.h"
#include "imagefiles/toolkit_image.h"
#include "platform/os/cp1252.h"
#include "platform/imaging/imaging.h"
#include "platform/ui/notify_codes.h"

namespace {

constexpr int kGrey = 191;
constexpr int kTemplateSide = 120;
// One byte per pixel, 120 x 120 = 14400 bytes; the text lines start right after them.
constexpr int kTemplatePictureBytes = kTemplateSide * kTemplateSide;
constexpr int kTemplateLineBytes = 80;

bool EndsWithTem(const std::string& path) {
  // A path that is nothing but the extension does not count.
  if (path.size() <= 4) return false;
  std::string ext = path.substr(path.size() - 4);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".tem";
}

std::string Format(const char* pattern, int value) {
  char text[64];
  std::snprintf(text, sizeof text, pattern, value);
  return text;
}

}  // namespace

CFileOpenWithPreviewDlg::CFileOpenWithPreviewDlg(bool openDialog, std::string defaultExt, std::string fileName,
                                                 unsigned flags, std::string filter)
    : plat::FileDialog(openDialog, std::move(defaultExt), std::move(fileName), flags, std::move(filter)) {}

CFileOpenWithPreviewDlg::~CFileOpenWithPreviewDlg() { FreePreviewRows(); }

bool CFileOpenWithPreviewDlg::OnInitDialog() {
  plat::FileDialog::OnInitDialog();
  // Started once, whatever the file; OnTimer leaves the pane alone while there is a single frame.
  SetTimer(kPreviewTimerId, kPreviewTimerMs);
  return true;
}

void CFileOpenWithPreviewDlg::OnCommand(int id, int notifyCode) {
  if (id == IDC_PREVIEW_BUTTON && notifyCode == plat::BN_CLICKED) {
    OnPreview();
    return;
  }
  plat::FileDialog::OnCommand(id, notifyCode);
}

// Clearing the pointer makes a second call harmless and tells OnDrawItem to make a new buffer.
void CFileOpenWithPreviewDlg::FreePreviewRows() {
  FreeRowBuffer(m_pPreviewRows, m_nPreviewWidth, m_nRowsAllocated);
  m_pPreviewRows = nullptr;
  m_nRowsAllocated = 0;
}

// Replaces the buffer with grey areas, one per frame: a pane 150 high and 4 frames need 600 rows.
// The old buffer is freed first, so after a false return there is none.
bool CFileOpenWithPreviewDlg::MakePreviewRows(int frames) {
  FreePreviewRows();
  if (m_nPreviewWidth <= 0 || m_nPreviewHeight <= 0 || frames <= 0) return false;
  m_pPreviewRows = AllocRowBuffer(m_nPreviewWidth, m_nPreviewHeight * frames, 3);
  if (!m_pPreviewRows) return false;
  // FillGrey goes by this count, so it is set before the call.
  m_nRowsAllocated = m_nPreviewHeight * frames;
  FillGrey();
  return true;
}

void CFileOpenWithPreviewDlg::FillGrey() {
  FillRowBuffer(m_pPreviewRows, m_nPreviewWidth, m_nRowsAllocated, kGrey, kGrey, kGrey);
}

// Fits the picture, proportions kept, into a square of the pane's shorter side at the area's
// top-left corner. In a 200 x 150 pane a 640 x 480 picture becomes 150 wide and 150 * 480 / 640 =
// 112 high, and row 111 is read from source row 111 * 480 / 112 = 475. Pixels outside the scaled
// picture keep what they held, so the area must be grey beforehand.
template <class RowFn>
void CFileOpenWithPreviewDlg::ScaleIntoArea(int area, int width, int height, RowFn row) {
  if (!m_pPreviewRows || width <= 0 || height <= 0 || (area + 1) * m_nPreviewHeight > m_nRowsAllocated) return;
  const int side = std::min(m_nPreviewWidth, m_nPreviewHeight);
  int scaledWidth, scaledHeight;
  if (height > width) {
    scaledHeight = side;
    scaledWidth = static_cast<int>(int64_t{side} * width / height);
  } else {
    scaledWidth = side;
    scaledHeight = static_cast<int>(int64_t{side} * height / width);
  }
  // A very long, thin picture can scale to zero rows or columns; the loops then do not run, so
  // nothing is divided by zero.
  for (int y = 0; y < scaledHeight; ++y) {
    const int sy = std::min(static_cast<int>(int64_t{y} * height / scaledHeight), height - 1);
    const uint8_t* source = row(sy);
    if (!source) continue;
    uint8_t* out = m_pPreviewRows[area * m_nPreviewHeight + y];
    for (int x = 0; x < scaledWidth; ++x) {
      const int sx = std::min(static_cast<int>(int64_t{x} * width / scaledWidth), width - 1);
      std::memcpy(out + x * 3, source + sx * 3, 3);
    }
  }
}

void CFileOpenWithPreviewDlg::OnPreview() {
  const std::string path = GetPathName();
  // The pane's size is known from its first drawing; before that, from its place.
  if (m_nPreviewWidth <= 0 || m_nPreviewHeight <= 0) {
    const plat::Rect pane = GetDlgItemRect(IDC_PREVIEW_PANE);
    m_nPreviewWidth = pane.Width();
    m_nPreviewHeight = pane.Height();
  }
  // Every area is greyed, so nothing of the last preview shows beside a smaller picture or after a
  // file that fails to load.
  if (m_pPreviewRows) FillGrey();
  // The user asked for this file: PostScript may be read.
  ToolkitFileInformation info;
  if (!path.empty() && ToolkitFileInfo(path, info, plat::PostScriptRead::Run)) {
    const int type = FileTypeOfFormatCode(info.formatCode);
    SetDlgItemText(IDC_PREVIEW_TYPE, std::string(info.bitsPerPixel > 8 ? "full color " : "256 color ") +
                                         FileTypeName(type));
    SetDlgItemText(IDC_PREVIEW_WIDTH, Format("Width : %d pixels", info.width));
    SetDlgItemText(IDC_PREVIEW_HEIGHT, Format("Height : %d pixels", info.height));
    // Rounded to the nearest KB: 1535 bytes give 1, 1536 give 2.
    SetDlgItemText(IDC_PREVIEW_SIZE, Format("Size : %d KB", static_cast<int>((int64_t{info.fileSize} + 512) / 1024)));
    // Back to one frame before loading; PreviewGif raises the count once its buffer is made. The
    // loaders' results are not used here: on failure the text lines stay and the pane is grey.
    m_nFrameCount = 1;
    m_nCurrentFrame = 0;
    if (type == kFileTypeGif) {
      PreviewGif(path);
    } else {
      PreviewGeneric(path);
    }
    Invalidate(IDC_PREVIEW_PANE);
    return;
  }
  if (EndsWithTem(path) && PreviewTemplate(path)) {
    Invalidate(IDC_PREVIEW_PANE);
    return;
  }
  // A file the program could read with an outside helper says what is missing.
  const std::string helper = plat::MissingImagingHelper(path);
  SetDlgItemText(IDC_PREVIEW_TYPE, helper.empty() ? "Not an image file" : "Needs " + helper);
  SetDlgItemText(IDC_PREVIEW_WIDTH, "");
  SetDlgItemText(IDC_PREVIEW_HEIGHT, "");
  SetDlgItemText(IDC_PREVIEW_SIZE, "");
  Invalidate(IDC_PREVIEW_PANE);
}

bool CFileOpenWithPreviewDlg::PreviewGif(const std::string& path) {
  ZKTGif gif;
  if (gif.LoadFromFile(path) <= 0) return false;
  const int frames = std::max<int>(1, static_cast<int>(gif.m_Frames.size()));
  if (!MakePreviewRows(frames)) return false;
  // Set only now, when the buffer has an area for each frame.
  m_nFrameCount = frames;
  std::vector<uint8_t> line(static_cast<size_t>(std::max(gif.GetWidth(), 1)) * 3);
  if (frames == 1) {
    // One line buffer serves all rows, because ScaleIntoArea copies from a row before it asks for
    // the next.
    ScaleIntoArea(0, gif.GetWidth(), gif.GetHeight(), [&](int y) {
      return gif.GetRgbRow(y, line.data()) ? line.data() : nullptr;
    });
    return true;
  }
  // Frames are laid on the logical screen in order, each with its own
  // colours; a frame that asks to be replaced by the background (disposal
  // 2) is cleared before the next one.
  const int sw = gif.m_nLogicalWidth, sh = gif.m_nLogicalHeight;
  if (sw <= 0 || sh <= 0) return false;
  std::vector<uint8_t> screen(static_cast<size_t>(sw) * sh * 3);
  const RgbQuad* objectColors = gif.GetColorTable();
  // The mask keeps the index within 256 entries; without a colour table the background is black.
  const RgbQuad background = objectColors ? objectColors[gif.m_nBackgroundIndex & 0xFF] : RgbQuad{};
  // Clips the rectangle to the screen, since a frame may reach past its edges.
  auto fill = [&](int left, int top, int w, int h) {
    for (int y = std::max(top, 0); y < std::min(top + h, sh); ++y)
      for (int x = std::max(left, 0); x < std::min(left + w, sw); ++x) {
        uint8_t* p = &screen[(static_cast<size_t>(y) * sw + x) * 3];
        p[0] = background.rgbBlue, p[1] = background.rgbGreen, p[2] = background.rgbRed;
      }
  };
  fill(0, 0, sw, sh);
  for (int k = 0; k < frames; ++k) {
    const GifFrame& f = gif.m_Frames[k];
    // The previous frame is cleared here and not right after it was drawn, because its own area
    // had to be scaled with the frame still in place.
    if (k > 0 && gif.m_Frames[k - 1].disposal == 2) {
      const GifFrame& prev = gif.m_Frames[k - 1];
      fill(prev.left, prev.top, prev.width, prev.height);
    }
    const RgbQuad* colors = gif.FrameColorTable(k);
    const int transparent = gif.FrameTransparentIndex(k);
    const size_t stride = static_cast<size_t>(DibStride(f.width, 8));
    const std::span<const uint8_t> bits = gif.FrameBits(static_cast<size_t>(k));
    for (int y = 0; y < f.height && colors && !bits.empty(); ++y) {
      const int sy = f.top + y;
      if (sy < 0 || sy >= sh) continue;
      // Frame rows are stored bottom-up: in a frame 10 high, y = 0 reads stored row 9.
      const uint8_t* indices = bits.data() + stride * (f.height - 1 - y);
      for (int x = 0; x < f.width; ++x) {
        const int sx = f.left + x;
        // A transparent pixel is skipped, so what earlier frames left on the screen shows through.
        if (sx < 0 || sx >= sw || indices[x] == transparent) continue;
        const RgbQuad& q = colors[indices[x]];
        uint8_t* p = &screen[(static_cast<size_t>(sy) * sw + sx) * 3];
        p[0] = q.rgbBlue, p[1] = q.rgbGreen, p[2] = q.rgbRed;
      }
    }
    // The screen carries over from frame to frame, so each area receives the whole picture built
    // up so far, not just the frame's own rectangle.
    ScaleIntoArea(k, sw, sh, [&](int y) { return &screen[static_cast<size_t>(y) * sw * 3]; });
  }
  return true;
}

bool CFileOpenWithPreviewDlg::PreviewGeneric(const std::string& path) {
  ZKTGeneric image(plat::PostScriptRead::Run);
  if (image.LoadFromFile(path) <= 0) return false;
  // A buffer left from a longer GIF is good enough: OnPreview has greyed it and set the frame
  // count to 1, so only area 0 is shown.
  if (!m_pPreviewRows && !MakePreviewRows(1)) return false;
  std::vector<uint8_t> line(static_cast<size_t>(image.GetWidth()) * 3);
  ScaleIntoArea(0, image.GetWidth(), image.GetHeight(), [&](int y) {
    return image.GetRgbRow(y, line.data()) ? line.data() : nullptr;
  });
  return true;
}

bool CFileOpenWithPreviewDlg::PreviewTemplate(const std::string& path) {
  const std::unique_ptr<ByteSource> file = OpenFileSource(path);
  if (!file) return false;
  // 14400 + 4 * 80 = 14720 bytes, zeroed first so that a shorter file gives index 0 and empty
  // lines for the part it lacks.
  std::vector<uint8_t> header(kTemplatePictureBytes + 4 * kTemplateLineBytes, 0);
  file->Read(header.data(), header.size());
  if (!m_pPreviewRows || m_nFrameCount != 1) {
    m_nFrameCount = 1;
    m_nCurrentFrame = 0;
    if (!MakePreviewRows(1)) return false;
  }
  // The palette must be filled before the picture's indices are looked up in it.
  if (g_AppLogPalette.palNumEntries == 0) BuildAppPalette();
  // A pane smaller than the picture shows its top-left part.
  const int w = std::min(kTemplateSide, m_nPreviewWidth), h = std::min(kTemplateSide, m_nPreviewHeight);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const PaletteEntry& e = g_AppLogPalette.palPalEntry[header[y * kTemplateSide + x]];
      uint8_t* p = m_pPreviewRows[y] + x * 3;
      p[0] = e.peBlue, p[1] = e.peGreen, p[2] = e.peRed;
    }
  const int lines[4] = {IDC_PREVIEW_TYPE, IDC_PREVIEW_WIDTH, IDC_PREVIEW_HEIGHT, IDC_PREVIEW_SIZE};
  for (int i = 0; i < 4; ++i) {
    const char* field = reinterpret_cast<const char*>(header.data() + kTemplatePictureBytes + i * kTemplateLineBytes);
    SetDlgItemText(lines[i], plat::Cp1252ToUtf8(std::string_view(field, strnlen(field, kTemplateLineBytes))));
  }
  return true;
}

void CFileOpenWithPreviewDlg::OnDrawItem(int id, plat::DrawItemStruct& item) {
  if (id != IDC_PREVIEW_PANE || !item.dc) return;
  // Drawing can come before the first preview; the pane then takes its size from the item and gets
  // one grey area.
  if (!m_pPreviewRows) {
    m_nPreviewWidth = item.rcItem.right;
    m_nPreviewHeight = item.rcItem.bottom;
    if (!MakePreviewRows(1)) return;
  }
  BitmapInfo header;
  header.bmiHeader.biWidth = m_nPreviewWidth;
  header.bmiHeader.biHeight = 1;
  header.bmiHeader.biBitCount = 24;
  // The frame count is kept at 1 or more, so the clamp's upper bound does not fall below 0.
  const int frame = std::clamp(m_nCurrentFrame, 0, m_nFrameCount - 1);
  for (int y = item.rcItem.top; y < item.rcItem.bottom; ++y) {
    const int row = frame * m_nPreviewHeight + y;
    if (y < 0 || y >= m_nPreviewHeight || row >= m_nRowsAllocated) continue;
    DrawRgbRow(*item.dc, item.rcItem.left, y, item.rcItem.Width(), 1, 0, 0, 0, 1, m_pPreviewRows[row], &header,
               DIB_RGB_COLORS);
  }
}

void CFileOpenWithPreviewDlg::OnTimer(int timerId) {
  if (m_nFrameCount > 1) {
    // Wraps to the start: with 3 frames, 2 is followed by 0.
    m_nCurrentFrame = (m_nCurrentFrame + 1) % m_nFrameCount;
    Invalidate(IDC_PREVIEW_PANE);
  }
  plat::FileDialog::OnTimer(timerId);
}
