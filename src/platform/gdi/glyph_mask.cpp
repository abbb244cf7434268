// One character of the selected font as a 1-bit mask, turned by the font's
// escapement, for the image editor's text objects.
#include <QGlyphRun>
#include <QPainter>
#include <QTransform>

#include <cmath>

#include "platform/gdi/gdi_internal.h"

namespace plat {

bool Dc::GetGlyphMask(int code, GlyphMask& out) const {
  const FontData& fd = *state_.font.data();
  auto c = uint8_t(code);
  int advance = fd.widths[c], height = fd.metrics.tmHeight;
  QTransform turn;
  turn.rotate(-fd.logFont.escapement / 10.0);
  // The mask holds the whole (turned) character cell.
  QRect box = turn.mapRect(QRectF(0, 0, std::max(advance, 1), height)).toAlignedRect();
  if (box.isEmpty()) return false;
  QImage image(box.size(), QImage::Format_RGB32);
  image.fill(Qt::black);
  {
    QPainter p(&image);
    p.translate(-box.topLeft());
    p.setTransform(turn, true);
    QGlyphRun run;
    run.setRawFont(fd.rawFont);
    run.setGlyphIndexes({fd.glyphs[c]});
    run.setPositions({QPointF(0, fd.metrics.tmAscent)});
    p.setPen(Qt::white);
    p.drawGlyphRun(QPointF(0, 0), run);
  }
  out.width = box.width();
  out.height = box.height();
  out.origin = {-box.left(), -box.top()};
  QPointF adv = turn.map(QPointF(advance, 0));
  out.advance = {int(std::lround(adv.x())), int(std::lround(adv.y()))};
  out.bits.assign(size_t(out.width) * out.height, 0);
  for (int y = 0; y < out.height; ++y) {
    const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < out.width; ++x) out.bits[size_t(y) * out.width + x] = qRed(row[x]) >= 128 ? 1 : 0;
  }
  return true;
}

}  // namespace plat
