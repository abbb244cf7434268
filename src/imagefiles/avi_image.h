// Video files (AVI, FLIC, QuickTime) as a picture: the first key frame of
// the first video stream, as an 8-bit frame in the application palette.
#pragma once

#include <string>

#include "imagefiles/dib_image.h"

class ZKTAVI : public CDibImage {
 public:
  ZKTAVI();
  ~ZKTAVI() override;
  std::string_view ArchiveClassName() const override { return "ZKTAVI"; }
  uint16_t ArchiveSchema() const override { return 1; }

  // 1 when the first key frame was taken, else 0.
  int LoadFromFile(const std::string& path) override;
  // Video files are never written: does nothing and returns 1.
  int SaveToFile(const std::string& path) override;

  int GetFileType() const { return m_nFileType; }

 private:
  int m_nFileType = 0;
};

plat::ArchiveClass ZKTAVIArchiveClass();
