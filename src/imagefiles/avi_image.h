// Video files (AVI, FLIC, QuickTime) as a picture: the first key frame of
// the first video stream, as an 8-bit frame in the application palette.
#pragma once

#include <string>

#include "imagefiles/dib_image.h"

namespace plat {
struct VideoFrame;
}

class ZKTAVI : public CDibImage {
 public:
  ZKTAVI();
  ~ZKTAVI() override;
  std::string_view ArchiveClassName() const override { return "ZKTAVI"; }
  uint16_t ArchiveSchema() const override { return 1; }

  // 1 when the first key frame was taken, else 0.
  int LoadFromFile(const std::string& path) override;
  // The picture of a frame already read from a video file (the second half
  // of LoadFromFile, for a caller that has the frame): 1 when taken, else 0.
  int LoadFromFrame(const plat::VideoFrame& frame);
  // Video files are never written: does nothing and returns 1.
  int SaveToFile(const std::string& path) override;

  int GetFileType() const { return m_nFileType; }

 private:
  int m_nFileType = 0;
};

plat::ArchiveClass ZKTAVIArchiveClass();
