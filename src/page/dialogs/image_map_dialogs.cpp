/*
 * Runs the dialog that names an image map and the one that edits its hotspots, with a preview.
 * Hotspots are kept as strings; the number edit picks one, its parts go to the edits, and each
 * change there is written back to the string. Changes set m_bRedraw and invalidate the preview,
 * whose pixels are rendered again at the next paint. Rendering scales the picture into a buffer
 * and inverts the hotspot outlines over it. The writing_ counter keeps the dialog's own writes to
 * the edits from being taken for typing.
 */
#include "page/dialogs/image_map_dialogs.h"

#include <algorithm>
#include <cstdlib>

#include "imagefiles/app_palette.h"
#include "imagefiles/bitmap_info.h"
#include "imagefiles/dib_image.h"
#include "imagefiles/row_buffer.h"
#include "page/editing/image_map.h"
#include "page/engine/ascii_text.h"
#include "platform/gdi/dc.h"

bool CImageMapDlg::OnInitDialog() {
  plat::Dialog::OnInitDialog();
  SetFocus(IDC_MAP_NAME);
  return false;  // the focus is set
}

void CImageMapDlg::DoDataExchange(plat::DataExchange& dx) { plat::DDX_Text(dx, IDC_MAP_NAME, m_strMapName); }

namespace {

// The preview being drawn into: pixels are inverted, never written, so a
// pixel drawn twice shows the picture again (the selected hotspot's green
// excepted).
class PreviewCanvas {
 public:
  // The buffer must hold width * height * 3 bytes without row padding. The image size must be at
  // least 1, as the mapping divides by it, and so must the scaled size, whose last pixel is the
  // upper limit of the clamp.
  PreviewCanvas(std::vector<uint8_t>& rows, int width, int height, int scaledW, int scaledH, int imageW, int imageH)
      : rows_(rows), width_(width), height_(height), sw_(scaledW), sh_(scaledH), w_(imageW), h_(imageH) {}

  // A picture point on the preview: scaled, then held inside the scaled picture.
  int MapX(int x) const { return static_cast<int>(std::clamp<int64_t>(int64_t{sw_} * x / w_, 0, sw_ - 1)); }
  // With 200 picture rows scaled to 50, y 100 maps to 25, and y 200 maps to 50 and is held at 49.
  // The 64-bit product keeps large coordinates from overflowing.
  int MapY(int y) const { return static_cast<int>(std::clamp<int64_t>(int64_t{sh_} * y / h_, 0, sh_ - 1)); }

  // Adding 128 modulo 256 undoes itself: 200 becomes 72, and 72 becomes 200 again. For the
  // selected hotspot the middle byte is set to 64 instead, which a second pass leaves as it is.
  // Points outside the buffer are skipped.
  void Invert(int x, int y) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = rows_.data() + (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 3;
    p[0] = static_cast<uint8_t>(p[0] + 128);
    p[1] = selected_ ? 64 : static_cast<uint8_t>(p[1] + 128);
    p[2] = static_cast<uint8_t>(p[2] + 128);
  }

  void Rectangle(int x1, int y1, int x2, int y2) {
    const int left = MapX(std::min(x1, x2)), right = MapX(std::max(x1, x2));
    const int top = MapY(std::min(y1, y2)), bottom = MapY(std::max(y1, y2));
    // The corners are left to the vertical sides below, so that they are not inverted a second
    // time.
    for (int x = left + 1; x <= right - 1; ++x) Invert(x, top), Invert(x, bottom);
    for (int y = top; y <= bottom; ++y) Invert(left, y), Invert(right, y);
  }

  // Midpoint ellipse inscribed in the mapped box, four symmetric points a step.
  void Ellipse(int x1, int y1, int x2, int y2) {
    const int mx1 = MapX(x1), mx2 = MapX(x2), my1 = MapY(y1), my2 = MapY(y2);
    const int cx = (mx1 + mx2) / 2, cy = (my1 + my2) / 2;
    const int64_t a = std::abs(mx2 - mx1) / 2, b = std::abs(my2 - my1) / 2;
    auto four = [&](int64_t x, int64_t y) {
      const int px = static_cast<int>(x), py = static_cast<int>(y);
      // On the axes the mirrored points are the same pixel: inverted once.
      Invert(cx + px, cy + py);
      if (px) Invert(cx - px, cy + py);
      if (py) Invert(cx + px, cy - py);
      if (px && py) Invert(cx - px, cy - py);
    };
    if (a == 0 || b == 0) {
      // A box of no width or height: its one line, each pixel once.
      for (int64_t x = cx - a; x <= cx + a; ++x)
        for (int64_t y = cy - b; y <= cy + b; ++y) Invert(static_cast<int>(x), static_cast<int>(y));
      return;
    }
    const int64_t a2 = a * a, b2 = b * b;
    int64_t x = 0, y = b;
    // The factor 4 keeps the quarter in the midpoint formula an integer. With a = 4 and b = 2, d
    // starts at 16 - 128 + 16 = -96 and this loop draws (0,2), (1,2), (2,2) and (3,1).
    int64_t d = 4 * b2 - 4 * a2 * b + a2;  // four times the decision value
    while (b2 * x <= a2 * y) {
      four(x, y);
      // The correction uses y before it is lowered, so the order of the two expressions matters.
      if (d >= 0) d -= 8 * a2 * (y - 1), --y;
      d += 4 * b2 * (2 * x + 3);
      ++x;
    }
    // The steep part starts from the other axis with x and y in swapped roles; for a = 4, b = 2 it
    // draws (4,0). The loop conditions are exact opposites, so no point belongs to both parts.
    x = a, y = 0;
    d = 4 * a2 - 4 * b2 * a + b2;
    while (a2 * y < b2 * x) {
      four(x, y);
      if (d >= 0) d -= 8 * b2 * (x - 1), --x;
      d += 4 * a2 * (2 * y + 3);
      ++y;
    }
  }

  // Bresenham between the mapped end points, both included.
  void Line(int x1, int y1, int x2, int y2) {
    int x = MapX(x1), y = MapY(y1);
    const int ex = MapX(x2), ey = MapY(y2);
    const int dx = std::abs(ex - x), dy = -std::abs(ey - y), sx = x < ex ? 1 : -1, sy = y < ey ? 1 : -1;
    int err = dx + dy;
    for (;;) {
      Invert(x, y);
      if (x == ex && y == ey) break;
      // Both tests use the error from before the step, so one pass can move diagonally. From (0,0)
      // to (4,2) this visits (0,0), (1,1), (2,1), (3,2) and (4,2).
      const int e2 = 2 * err;
      if (e2 >= dy) err += dy, x += sx;
      if (e2 <= dx) err += dx, y += sy;
    }
  }

  // Shape names are matched without regard to case, and an unknown shape draws nothing. The
  // selection is noted first because Invert reads it for each pixel.
  void Hotspot(const HotspotEntry& entry, bool selected) {
    selected_ = selected;
    const std::string& s = entry.shape;
    if (EqualsNoCase(s, "rect") || EqualsNoCase(s, "rectangle")) {
      const std::vector<int> v = ReadCoordValues(entry.coords, 4);
      Rectangle(v[0], v[1], v[2], v[3]);
    } else if (EqualsNoCase(s, "circ") || EqualsNoCase(s, "circle")) {
      const std::vector<int> v = ReadCoordValues(entry.coords, 3);
      const int64_t cx = v[0], cy = v[1], r = v[2];
      // Centre and radius are combined in 64 bits and held to the int range, as their sum may
      // exceed it. Centre 50,40 with radius 10 gives the box 40,30 to 60,50.
      auto held = [](int64_t n) { return static_cast<int>(std::clamp<int64_t>(n, INT32_MIN, INT32_MAX)); };
      Ellipse(held(cx - r), held(cy - r), held(cx + r), held(cy + r));
    } else if (EqualsNoCase(s, "poly") || EqualsNoCase(s, "polygon")) {
      const std::vector<int> v = ReadCoordValues(entry.coords, 0);
      // Counts whole points; a left-over odd value is ignored, so seven values make three points.
      const size_t n = v.size() / 2;
      for (size_t k = 0; k + 1 < n; ++k) Line(v[2 * k], v[2 * k + 1], v[2 * k + 2], v[2 * k + 3]);
      // Closes the outline from the last point to the first; a single point becomes one pixel.
      if (n > 0) Line(v[2 * (n - 1)], v[2 * (n - 1) + 1], v[0], v[1]);
    }
  }

 private:
  std::vector<uint8_t>& rows_;
  int width_, height_, sw_, sh_, w_, h_;
  bool selected_ = false;
};

}  // namespace

void RenderMapPreview(std::vector<uint8_t>& rows, int width, int height, const CDibImage* image, int imageWidth,
                      int imageHeight, const std::vector<std::string>& hotspots, int selected) {
  width = std::max(width, 0), height = std::max(height, 0);
  // Sizes the buffer and fills it with grey, so each early return below still leaves a valid
  // preview, and the area beside the scaled picture stays grey.
  rows.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 3, kMapPreviewGrey);
  const int w = imageWidth, h = imageHeight;
  if (!image || !image->GetBits() || w < 1 || h < 1 || width < 1 || height < 1) return;
  // The scaled picture keeps its proportions; it is never less than a pixel.
  int64_t sw = 0, sh = 0;
  if (h < w) {
    // A 400 by 100 picture in a preview 200 wide and 150 high becomes 200 by 50.
    sw = width, sh = std::min<int64_t>(int64_t{width} * h / w, height);
  } else if (h > w) {
    sh = height, sw = std::min<int64_t>(int64_t{height} * w / h, width);
  } else {
    sh = height, sw = std::min(width, height);
  }
  // A very flat picture can round down to no rows at all; the loops and the canvas divide by these
  // sizes.
  sw = std::max<int64_t>(sw, 1), sh = std::max<int64_t>(sh, 1);
  // Nearest neighbour; the cached size may differ from the picture's own.
  const int rowsHeld = image->GetHeight(), colsHeld = image->GetWidth();
  if (rowsHeld < 1 || colsHeld < 1) return;
  std::vector<uint8_t> source(static_cast<size_t>(colsHeld) * 3);
  for (int64_t r = 0; r < sh; ++r) {
    // The row is worked out in the stated image height and then held to the rows the image really
    // has: with h 100 and sh 50, preview row 10 takes row 20.
    const int sy = static_cast<int>(std::clamp<int64_t>(r * h / sh, 0, rowsHeld - 1));
    // A row that cannot be read stays grey.
    if (!image->GetRgbRow(sy, source.data())) continue;
    uint8_t* out = rows.data() + static_cast<size_t>(r) * static_cast<size_t>(width) * 3;
    for (int64_t c = 0; c < sw; ++c) {
      const int sx = static_cast<int>(std::clamp<int64_t>(c * w / sw, 0, colsHeld - 1));
      std::copy_n(source.data() + static_cast<size_t>(sx) * 3, 3, out + c * 3);
    }
  }
  // Hotspot coordinates are in units of the stated image size, so the canvas gets w and h rather
  // than the size of the held picture.
  PreviewCanvas canvas(rows, width, height, static_cast<int>(sw), static_cast<int>(sh), w, h);
  for (size_t i = 0; i < hotspots.size(); ++i)
    canvas.Hotspot(ReadHotspotEntry(hotspots[i]), static_cast<int>(i) == selected);
}

bool CMapPropertiesDlg::OnInitDialog() {
  // Filling the edits raises change notifications; the counter makes the handlers ignore them.
  ++writing_;
  plat::Dialog::OnInitDialog();
  --writing_;
  m_bReady = 1;
  // The range never drops below 1 to 1, even for a map without hotspots.
  SetRange(IDC_SPIN, 1, std::max<int>(1, static_cast<int>(m_astrHotspots.size())));
  return true;
}

void CMapPropertiesDlg::DoDataExchange(plat::DataExchange& dx) {
  plat::DDX_Text(dx, IDC_COORDS, m_strCoords);
  plat::DDX_Text(dx, IDC_LINK, m_strLink);
  plat::DDX_Text(dx, IDC_NUMBER, m_strNumber);
  plat::DDX_Text(dx, IDC_COUNT, m_strCount);
  plat::DDX_Text(dx, IDC_SHAPE, m_strShape);
  plat::DDX_Text(dx, IDC_MAP_NAME, m_strMapName);
}

void CMapPropertiesDlg::ShowMembers() {
  ++writing_;
  UpdateData(false);
  --writing_;
}

// When the controls cannot be read, they are reset from the members and the caller gives up.
bool CMapPropertiesDlg::ReadControls() {
  if (UpdateData(true)) return true;
  ShowMembers();
  return false;
}

// The number shown counts from 1, so "3" gives index 2. The result may lie outside the list, and
// callers that index with it check first.
int CMapPropertiesDlg::ShownIndex() const { return ReadLeadingInt(m_strNumber) - 1; }

// Marks the cached pixels as out of date; PreviewRows renders them when the control is next
// painted.
void CMapPropertiesDlg::Redraw() {
  m_bRedraw = 1;
  Invalidate(IDC_PREVIEW);
}

void CMapPropertiesDlg::OnCommand(int id, int notifyCode) {
  if (notifyCode == plat::EN_CHANGE) {
    if (id == IDC_NUMBER) OnChangeNumber();
    else if (id == IDC_COORDS || id == IDC_LINK) OnChangeHotspot();
    return;
  }
  if (notifyCode != plat::BN_CLICKED) return plat::Dialog::OnCommand(id, notifyCode);
  switch (id) {
    case IDC_DELETE_HOTSPOT:
      return OnDeleteHotspot();
    case IDC_DELETE_MAP:
      // The emptied list goes back with this result code; the edits are not read, as their
      // contents no longer matter.
      m_astrHotspots.clear();
      return EndDialog(IDC_DELETE_MAP);
    case IDC_IMAGE_PROPERTIES:
      if (UpdateData(true)) EndDialog(IDC_IMAGE_PROPERTIES);
      return;
    default:
      plat::Dialog::OnCommand(id, notifyCode);
  }
}

void CMapPropertiesDlg::OnChangeNumber() {
  if (!m_bReady || writing_ || !ReadControls()) return;
  const int n = ShownIndex();
  // While a number is being typed it may match no hotspot; the entry last shown then stays in
  // place.
  if (n < 0 || n >= static_cast<int>(m_astrHotspots.size())) return;
  const HotspotEntry entry = ReadHotspotEntry(m_astrHotspots[static_cast<size_t>(n)]);
  m_strShape = entry.shape, m_strCoords = entry.coords, m_strLink = entry.href;
  ShowMembers();
  Redraw();
}

void CMapPropertiesDlg::OnChangeHotspot() {
  if (!m_bReady || writing_ || !ReadControls()) return;
  const int n = ShownIndex();
  if (n < 0 || n >= static_cast<int>(m_astrHotspots.size())) return;
  std::string& stored = m_astrHotspots[static_cast<size_t>(n)];
  const HotspotEntry entry = ReadHotspotEntry(stored);
  // The offset has no control here, so it is carried over from the stored entry. With
  // "rect:0,0,9,9:25:a.htm" stored, typing b.htm as the link gives "rect:0,0,9,9:25:b.htm".
  stored = m_strShape + ":" + m_strCoords + ":" + std::to_string(entry.offset) + ":" + m_strLink;
  Redraw();
}

void CMapPropertiesDlg::OnDeleteHotspot() {
  if (!ReadControls()) return;
  int n = ShownIndex();
  const int count = static_cast<int>(m_astrHotspots.size());
  if (n < 0 || n >= count) return;
  m_astrHotspots.erase(m_astrHotspots.begin() + n);
  const int left = count - 1;
  SetRange(IDC_SPIN, 1, std::max(1, left));
  m_strCount = "of " + std::to_string(left);
  if (left == 0) {
    m_strCoords.clear(), m_strLink.clear(), m_strShape.clear(), m_strCount.clear(), m_strNumber.clear();
  } else {
    // Deleting the last entry moves back to the new last one: of three with number 3 shown, index
    // 2 becomes 1 and the number "2". Otherwise the number stays and shows the entry that moved
    // up.
    if (n >= left) n = left - 1, m_strNumber = std::to_string(left);
    const HotspotEntry entry = ReadHotspotEntry(m_astrHotspots[static_cast<size_t>(n)]);
    m_strShape = entry.shape, m_strCoords = entry.coords, m_strLink = entry.href;
  }
  ShowMembers();
  Redraw();
}

const std::vector<uint8_t>& CMapPropertiesDlg::PreviewRows(int width, int height) {
  // The size is fixed by the first call that finds the buffer empty; later calls get that size
  // whatever they ask for.
  if (m_PreviewRows.empty()) {
    m_nPreviewWidth = std::max(width, 1), m_nPreviewHeight = std::max(height, 1);
    m_PreviewRows.assign(static_cast<size_t>(m_nPreviewWidth) * static_cast<size_t>(m_nPreviewHeight) * 3, 0);
  }
  if (m_bRedraw) {
    RenderMapPreview(m_PreviewRows, m_nPreviewWidth, m_nPreviewHeight, m_pImage, m_nImageWidth, m_nImageHeight,
                     m_astrHotspots, ShownIndex());
    m_bRedraw = 0;
  }
  return m_PreviewRows;
}

void CMapPropertiesDlg::OnDrawItem(int id, plat::DrawItemStruct& item) {
  if (id != IDC_PREVIEW || !item.dc) return;
  // Right and bottom are passed rather than width and height because the loop below uses y both as
  // the target line and as the buffer row.
  const std::vector<uint8_t>& rows = PreviewRows(item.rcItem.right, item.rcItem.bottom);
  BitmapInfo header;
  header.bmiHeader.biWidth = m_nPreviewWidth;
  // The header describes a single row, so one header serves every line the loop draws.
  header.bmiHeader.biHeight = 1;
  header.bmiHeader.biBitCount = 24;
  header.bmiHeader.biSizeImage = static_cast<uint32_t>(m_nPreviewWidth) * 3;
  const int width = std::min(item.rcItem.Width(), m_nPreviewWidth);
  for (int y = std::max(item.rcItem.top, 0); y < item.rcItem.bottom && y < m_nPreviewHeight; ++y)
    DrawRgbRow(*item.dc, item.rcItem.left, y, width, 1, 0, 0, 0, 1,
               rows.data() + static_cast<size_t>(y) * static_cast<size_t>(m_nPreviewWidth) * 3, &header,
               DIB_RGB_COLORS);
}
