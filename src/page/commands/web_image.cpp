/*
 * Writes the rows as a 24-bit JPEG through the imaging layer or as a GIF through ZKTGif, and turns
 * a failure into text.
 */
#include "page/commands/web_image.h"

#include <cerrno>
#include <cstring>

#include "imagefiles/palette_gif.h"
#include "imagefiles/toolkit_image.h"
#include "platform/imaging/imaging.h"

namespace {

// The system's reason for the last failed write, else `fallback`.
std::string FailureReason(int error, const std::string& fallback) {
  if (error != 0) return std::strerror(error);
  return fallback.empty() ? "the file could not be written" : fallback;
}

}  // namespace

bool WriteWebImage(const std::string& path, RowBuffer rows, int width, int height, WebImageFormat format,
                   std::string& reason) {
  if (format == WebImageFormat::kJpeg) {
    // Cleared because calls that succeed need not reset errno; an old error would otherwise pass
    // for the reason of this write.
    errno = 0;
    if (WriteImageFile(path, rows, width, height, kFileTypeJpeg, 24)) return true;
    reason = FailureReason(errno, plat::LastImagingError());
    return false;
  }
  ZKTGif gif;
  if (!RowsToGif(rows, width, height, gif)) {
    reason = "the image is too large";
    return false;
  }
  errno = 0;
  if (gif.Save(path) > 0) return true;
  // No imaging error applies here, so errno 0 gives the fixed text.
  reason = FailureReason(errno, {});
  return false;
}
