// Platform-internal bridge between Dc and Qt images. Only platform .cpp
// files include this header.
#pragma once

#include <memory>

#include "platform/gdi/dc.h"

class QImage;
class QFont;
class QRegion;

namespace plat {

// Paints into an existing image (must not be null); the image is converted
// to Format_RGB32 if it has another format. Device pixel (0, 0) is the
// image's top-left pixel.
std::unique_ptr<Dc> MakeImageDc(QImage* target);

// Window painting into an off-screen buffer that covers only `clipBox` of a
// window of `windowSize` (both in window pixels). The context works in
// window coordinates, with viewport origin (0, 0), and its clip box is
// `clipBox`; a viewport origin the painting code sets is relative to the
// window, as on screen. The buffer is (re)made the clip box's size. Only
// `shown` of it reaches the screen when given (the paint's region).
std::unique_ptr<Dc> MakeWindowPaintDc(QImage* buffer, const Rect& clipBox, Size windowSize,
                                      const QRegion* shown = nullptr);

// The pixels of a bitmap handle (Format_RGB32).
QImage* BitmapImage(const Bitmap& bitmap);
Bitmap BitmapFromImage(const QImage& image);

// The realised Qt font of a font handle (pixel size set).
const QFont& QtFont(const Font& font);

}  // namespace plat

class QPrinter;

namespace plat {
class PrintJob;
// A print job on a printer the print dialog set up (not owned; it must
// outlive the job).
std::unique_ptr<PrintJob> MakePrintJob(QPrinter* printer);
// Print preview: a job with `printer`'s page size, resolution and bands
// that paints each page into `page` instead, scaled to the picture's size
// (the picture is cleared to white first; each page replaces the last).
std::unique_ptr<PrintJob> MakePageImageJob(QPrinter* printer, QImage* page);
}  // namespace plat
