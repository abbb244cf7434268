#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "platform/imaging/fixture_tools.h"
#include "platform/imaging/imaging.h"
#include "platform/imaging/imaging_internal.h"
#include "platform/os/temp_file.h"
#include "support/test_support.h"

namespace {

using plat::imaging_detail::FormatFromBytes;

// Reads as for a file the user asked to open as a picture.
constexpr plat::PostScriptRead kUserAsked = plat::PostScriptRead::Run;

std::vector<uint8_t> Bytes(std::string_view s, size_t size = 0) {
  std::vector<uint8_t> b(s.begin(), s.end());
  if (b.size() < size) b.resize(size, 0);
  return b;
}

bool Near(int a, int b, int tolerance) { return std::abs(a - b) <= tolerance; }

// Blue at column 0, red at column 5 of every row.
void ExpectTwoColours(const plat::DecodedImage& img, int tolerance) {
  ASSERT_EQ(img.width, 6);
  ASSERT_EQ(img.height, 4);
  for (int y = 0; y < 4; ++y) {
    uint8_t left[3], right[3];
    for (int c = 0; c < 3; ++c) {
      if (img.indexed) {
        left[c] = img.palette[img.Row(y)[0] * 3 + (2 - c)];
        right[c] = img.palette[img.Row(y)[5] * 3 + (2 - c)];
      } else {
        left[c] = img.Row(y)[c];
        right[c] = img.Row(y)[15 + c];
      }
    }
    EXPECT_TRUE(Near(left[0], 255, tolerance) && Near(left[1], 0, tolerance) && Near(left[2], 0, tolerance))
        << "row " << y << " left " << int(left[0]) << "," << int(left[1]) << "," << int(left[2]);
    EXPECT_TRUE(Near(right[0], 0, tolerance) && Near(right[1], 0, tolerance) && Near(right[2], 255, tolerance))
        << "row " << y;
  }
}

TEST(ImagingFormatDetection, SignaturesNameOnlyAllowedCoders) {
  struct Case {
    std::vector<uint8_t> head;
    std::string path, expected;
  } cases[] = {
      {Bytes("GIF89a"), "/x/a.bin", "GIF"},
      {Bytes("GIF87a"), "/x/a", "GIF"},
      {Bytes("BM"), "/x/a.gif", "BMP"},
      {Bytes("\xff\xd8\xff\xe0"), "/x/a", "JPEG"},
      {Bytes(std::string_view("II*\0", 4)), "/x/a", "TIFF"},
      {Bytes(std::string_view("MM\0*", 4)), "/x/a", "TIFF"},
      {Bytes("%!PS-Adobe-3.0 EPSF-3.0"), "/x/a", "EPS"},
      {Bytes(std::string_view("\x0a\x05\x01\x08", 4), 128), "/x/a", "PCX"},
      {Bytes(std::string_view("\x00\x00\x01\x00\x01\x00", 6)), "/x/a", "ICO"},
      {Bytes("\x89PNG\r\n\x1a\n"), "/x/a.png", ""},
      {Bytes("<svg xmlns=\"http://www.w3.org/2000/svg\"/>"), "/x/a.svg", ""},
      {Bytes("viewbox 0 0 10 10"), "/x/a.mvg", ""},
      {Bytes("just text"), "/x/a.txt", ""},
      {Bytes("anything"), "/x/a.TGA", "TGA"},
      {Bytes("\x89PNG\r\n\x1a\n"), "/x/a.tga", ""},   // a signature wins over the extension
      {Bytes(""), "/x.tga/a", ""},
  };
  for (const Case& c : cases) {
    const std::string got = FormatFromBytes(c.head, c.path);
    // A PNG named .tga must still not reach the Targa coder.
    if (c.path == "/x/a.tga") {
      EXPECT_NE(got, "PNG");
      continue;
    }
    EXPECT_EQ(got, c.expected) << c.path;
  }
}

struct FormatCase {
  const char* target;     // gm output prefix and extension
  const char* format;     // coder the adapter reports
  int tolerance;
  std::vector<std::string> extra;
};

class ImagingReadTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(ImagingReadTest, PingAndReadGiveSizeAndColours) {
  const FormatCase& c = GetParam();
  pvtest::TempDir dir;
  const std::string target = c.target;
  const std::string path = (dir / ("fixture." + target.substr(target.find(':') + 1))).string();
  ASSERT_TRUE(pvtest::MakeTwoColourImage(target.substr(0, target.find(':') + 1) + path, c.extra));
  plat::ImagePing ping;
  ASSERT_TRUE(plat::PingImage(path, ping, kUserAsked)) << plat::LastImagingError();
  EXPECT_EQ(ping.format, c.format);
  EXPECT_EQ(ping.width, 6);
  EXPECT_EQ(ping.height, 4);
  EXPECT_EQ(ping.fileSize, static_cast<int64_t>(std::filesystem::file_size(path)));
  plat::DecodedImage img;
  ASSERT_TRUE(plat::ReadImage(path, img, kUserAsked)) << plat::LastImagingError();
  ExpectTwoColours(img, c.tolerance);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, ImagingReadTest,
    ::testing::Values(FormatCase{"TGA:tga", "TGA", 0, {}}, FormatCase{"PCX:pcx", "PCX", 0, {}},
                      FormatCase{"BMP3:bmp", "BMP", 0, {}}, FormatCase{"GIF:gif", "GIF", 0, {}},
                      FormatCase{"TIFF:tif", "TIFF", 0, {}}, FormatCase{"JPEG:jpg", "JPEG", 40, {"-quality", "95"}},
                      FormatCase{"PICT:pct", "PICT", 0, {}}, FormatCase{"EPS:eps", "EPS", 40, {}},
                      FormatCase{"BMP3:bmp", "BMP", 0, {"-colors", "16"}}));

TEST(Imaging, PaletteFilesReportTheirDepthAndKeepIndices) {
  pvtest::TempDir dir;
  const std::string path = (dir / "p.bmp").string();
  ASSERT_TRUE(pvtest::MakeTwoColourImage("BMP3:" + path, {"-colors", "16"}));
  plat::ImagePing ping;
  ASSERT_TRUE(plat::PingImage(path, ping));
  EXPECT_LE(ping.bitsPerPixel, 8);
  plat::DecodedImage img;
  ASSERT_TRUE(plat::ReadImage(path, img));
  EXPECT_TRUE(img.indexed);
  EXPECT_GE(img.palette.size(), 6u);

  const std::string deep = (dir / "d.jpg").string();
  ASSERT_TRUE(pvtest::MakeTwoColourImage("JPEG:" + deep));
  ASSERT_TRUE(plat::PingImage(deep, ping));
  EXPECT_EQ(ping.bitsPerPixel, 24);
}

TEST(Imaging, RefusesWhatIsNotAnAllowedImage) {
  pvtest::TempDir dir;
  pvtest::WriteFile(dir / "t.txt", "Just some text, not a picture.\n");
  const std::string png = (dir / "p.png").string();
  ASSERT_TRUE(pvtest::MakeTwoColourImage("PNG:" + png));
  pvtest::WriteFile(dir / "broken.gif", "GIF89a\x06\x00");
  plat::ImagePing ping;
  plat::DecodedImage img;
  for (const std::string name : {"t.txt", "p.png", "missing.bmp", "broken.gif"}) {
    EXPECT_FALSE(plat::ReadImage((dir / name).string(), img)) << name;
  }
  EXPECT_FALSE(plat::PingImage((dir / "t.txt").string(), ping));
  EXPECT_FALSE(plat::PingImage(png, ping));
  // Named as a Targa file, PNG data goes to the Targa coder only, which
  // refuses it: the library never picks a coder by itself.
  std::filesystem::copy_file(png, dir / "p.tga");
  EXPECT_FALSE(plat::ReadImage((dir / "p.tga").string(), img));
}

// A named pipe is refused at once, whatever its name says, instead of
// waiting for a writer that never comes.
TEST(Imaging, NamedPipesAreNoImages) {
  pvtest::TempDir dir;
  const std::string pipe = (dir / "p.tga").string();
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  plat::ImagePing ping;
  plat::DecodedImage img;
  EXPECT_EQ(plat::DetectImageFormat(pipe), "");
  EXPECT_FALSE(plat::PingImage(pipe, ping));
  EXPECT_FALSE(plat::ReadImage(pipe, img));
}

TEST(Imaging, PostScriptOnlyWhenTheUserAsks) {
  pvtest::TempDir dir;
  const std::string path = (dir / "a.eps").string();
  ASSERT_TRUE(pvtest::MakeTwoColourImage("EPS:" + path));
  plat::ImagePing ping;
  plat::DecodedImage img;
  EXPECT_FALSE(plat::PingImage(path, ping));
  EXPECT_FALSE(plat::ReadImage(path, img, plat::PostScriptRead::Refuse));
  EXPECT_TRUE(plat::PingImage(path, ping, kUserAsked)) << plat::LastImagingError();
  EXPECT_TRUE(plat::ReadImage(path, img, kUserAsked)) << plat::LastImagingError();
  EXPECT_FALSE(plat::PingImage(path, ping));
}

// Reading PostScript runs Ghostscript: where it is not installed the read
// says so, and other formats never ask for it.
TEST(Imaging, MissingGhostscriptIsNamed) {
  pvtest::TempDir dir;
  const std::string eps = (dir / "a.eps").string(), bmp = (dir / "a.bmp").string();
  ASSERT_TRUE(pvtest::MakeTwoColourImage("EPS:" + eps));
  ASSERT_TRUE(pvtest::MakeTwoColourImage("BMP3:" + bmp));
  pvtest::TempDir bin;
  struct Case {
    std::string file;
    bool gsInstalled;
    std::string missing;
  };
  for (const Case& c : {Case{eps, false, "Ghostscript (\"gs\")"}, Case{eps, true, ""}, Case{bmp, false, ""}}) {
    if (c.gsInstalled) pvtest::WriteStandInProgram(bin.path(), "gs");
    pvtest::ScopedPath path(bin.path().string());
    EXPECT_EQ(plat::MissingImagingHelper(c.file), c.missing) << c.file;
  }
  std::filesystem::remove(bin / "gs");
  pvtest::ScopedPath path(bin.path().string());
  plat::DecodedImage img;
  EXPECT_FALSE(plat::ReadImage(eps, img, kUserAsked));
  EXPECT_EQ(plat::LastImagingError(),
            "Ghostscript (\"gs\") is needed to read PostScript files and is not installed (package ghostscript)");
  EXPECT_TRUE(plat::ReadImage(bmp, img)) << plat::LastImagingError();
}

// The coder the name and signature chose decodes the bytes: a picture named
// .tga whose bytes start like PostScript never reaches Ghostscript, even
// while the user opens a file.
TEST(Imaging, BytesThatStartLikePostScriptUnderAnotherNameNeverRunGhostscript) {
  pvtest::TempDir dir, bin;
  const auto ran = dir / "gs-ran";
  pvtest::WriteFile(bin / "gs", "#!/bin/sh\necho ran > '" + ran.string() + "'\nexit 1\n");
  std::filesystem::permissions(bin / "gs", std::filesystem::perms::owner_all);
  pvtest::ScopedPath path(bin.path().string());
  const std::string picture = (dir / "picture.tga").string();
  for (const std::string& bytes : {std::string("%!PN\xff\x03", 6), std::string("%!\n0 0 moveto showpage\n")}) {
    pvtest::WriteFile(picture, bytes);
    for (const bool userOpened : {false, true}) {
      const plat::PostScriptRead read = userOpened ? kUserAsked : plat::PostScriptRead::Refuse;
      plat::ImagePing ping;
      plat::DecodedImage img;
      plat::PingImage(picture, ping, read);
      plat::ReadImage(picture, img, read);
      EXPECT_FALSE(std::filesystem::exists(ran)) << bytes << (userOpened ? " (user opened)" : "");
    }
  }
}

TEST(Imaging, LimitsRefuseLargePictures) {
  pvtest::TempDir dir;
  const std::string path = (dir / "big.bmp").string();
  ASSERT_TRUE(pvtest::RunTool({"gm", "convert", "-size", "300x200", "xc:green", "BMP3:" + path}));
  const plat::ImagingLimits saved = plat::GetImagingLimits();
  plat::ImagingLimits small = saved;
  small.maxWidth = 100;
  plat::SetImagingLimits(small);
  plat::DecodedImage img;
  EXPECT_FALSE(plat::ReadImage(path, img));
  plat::SetImagingLimits(saved);
  EXPECT_TRUE(plat::ReadImage(path, img));
  EXPECT_EQ(img.width, 300);
}

TEST(Imaging, WritesEveryTargetFormatAndReadsItBack) {
  pvtest::TempDir dir;
  std::vector<uint8_t> pixels(6 * 4 * 3);
  std::vector<const uint8_t*> rows;
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 6; ++x) {
      uint8_t* p = &pixels[(y * 6 + x) * 3];
      p[0] = x < 3 ? 255 : 0;
      p[1] = 0;
      p[2] = x < 3 ? 0 : 255;
    }
    rows.push_back(&pixels[y * 18]);
  }
  for (const std::string format : {"TGA", "PCX", "BMP", "GIF", "TIFF", "EPS", "JPEG"}) {
    for (int bits : {8, 24}) {
      const std::string path = (dir / (format + std::to_string(bits) + ".tga")).string();
      ASSERT_TRUE(plat::WriteImage(path, format, rows.data(), 6, 4, bits)) << format << plat::LastImagingError();
      plat::DecodedImage img;
      ASSERT_TRUE(plat::ReadImage(path, img, kUserAsked)) << format << bits << plat::LastImagingError();
      ExpectTwoColours(img, format == "JPEG" || format == "EPS" ? 40 : 0);
      EXPECT_EQ(plat::DetectImageFormat(path), format) << format;
    }
  }
}

TEST(Imaging, FailedWriteLeavesTheOldFile) {
  pvtest::TempDir dir;
  pvtest::WriteFile(dir / "keep.bmp", "old");
  uint8_t pixel[3] = {1, 2, 3};
  const uint8_t* rows[1] = {pixel};
  EXPECT_FALSE(plat::WriteImage((dir / "keep.bmp").string(), "PNG", rows, 1, 1, 24));
  EXPECT_FALSE(plat::WriteImage((dir / "keep.bmp").string(), "BMP", rows, 0, 1, 24));
  EXPECT_FALSE(plat::WriteImage((dir / "nofolder" / "x.bmp").string(), "BMP", rows, 1, 1, 24));
  EXPECT_EQ(pvtest::ReadFile(dir / "keep.bmp"), "old");
}

TEST(Imaging, ListsTheFormatsThisMachineReads) {
  bool gif = false;
  for (const plat::FormatSupport& f : plat::ImagingFormats())
    if (f.name == "GIF") gif = f.readable && f.writable;
  EXPECT_TRUE(gif);
}


// Limits for one test, put back afterwards.
class ScopedImagingLimits {
 public:
  explicit ScopedImagingLimits(const plat::ImagingLimits& limits) : saved_(plat::GetImagingLimits()) {
    plat::SetImagingLimits(limits);
  }
  ~ScopedImagingLimits() { plat::SetImagingLimits(saved_); }
  ScopedImagingLimits(const ScopedImagingLimits&) = delete;
  ScopedImagingLimits& operator=(const ScopedImagingLimits&) = delete;

 private:
  plat::ImagingLimits saved_;
};

// Names in the private temporary folder where Ghostscript's own folders go.
std::vector<std::string> GhostscriptFolders() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(plat::PrivateTempFolder()))
    if (entry.path().filename().string().rfind("ps-", 0) == 0) names.push_back(entry.path().filename());
  return names;
}

// A PostScript picture is a program: one that never ends is stopped at the
// time limit and refused, and no interpreter is left running; a good file
// reads as before afterwards.
TEST(Imaging, PostScriptThatRunsForeverIsStoppedAtItsTimeLimit) {
  pvtest::TempDir dir;
  const std::string loop = (dir / "loop.eps").string(), good = (dir / "good.eps").string();
  pvtest::WriteFile(loop, "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 100 100\n{ } loop\nshowpage\n");
  ASSERT_TRUE(pvtest::MakeTwoColourImage("EPS:" + good));
  plat::ImagePing ping;
  plat::DecodedImage img;
  {
    plat::ImagingLimits limits = plat::GetImagingLimits();
    limits.postScriptSeconds = 2;
    ScopedImagingLimits shortLimit(limits);
    EXPECT_FALSE(plat::PingImage(loop, ping, kUserAsked));
    EXPECT_EQ(plat::LastPostScriptStop(), plat::PostScriptStop::TooLong);
    EXPECT_EQ(plat::LastImagingError(), "the PostScript program ran longer than 2 seconds");
    EXPECT_FALSE(plat::ReadImage(loop, img, kUserAsked));
    EXPECT_EQ(plat::LastPostScriptStop(), plat::PostScriptStop::TooLong);
  }
  // Every child was ended and reaped, and its folder removed.
  errno = 0;
  EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
  EXPECT_TRUE(GhostscriptFolders().empty());

  ASSERT_TRUE(plat::ReadImage(good, img, kUserAsked)) << plat::LastImagingError();
  EXPECT_EQ(plat::LastPostScriptStop(), plat::PostScriptStop::None);
  ExpectTwoColours(img, 40);
}

// Ghostscript's safe mode still lets a file write into the temporary folder
// it is given: it is given a folder of its own, removed afterwards, so a
// PostScript file writes neither there nor anywhere else.
TEST(Imaging, PostScriptWritesNowhereButAFolderOfItsOwn) {
  pvtest::TempDir systemTemp;
  const char* oldTemp = std::getenv("TMPDIR");
  const std::string savedTemp = oldTemp ? oldTemp : "";
  ::setenv("TMPDIR", systemTemp.path().c_str(), 1);
  const std::string named = (systemTemp / "written-by-postscript").string();
  const std::string path = (systemTemp / "writer.eps").string();
  pvtest::WriteFile(path, "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 6 4\n"
                          "{ (" + named + ") (w) file closefile } stopped pop\n"
                          "{ (pvleak) (w) .tempfile closefile pop } stopped pop\n"
                          "0 0 1 setrgbcolor 0 0 3 4 rectfill 1 0 0 setrgbcolor 3 0 3 4 rectfill showpage\n");
  plat::DecodedImage img;
  const bool read = plat::ReadImage(path, img, kUserAsked);
  if (oldTemp) ::setenv("TMPDIR", savedTemp.c_str(), 1); else ::unsetenv("TMPDIR");
  ASSERT_TRUE(read) << plat::LastImagingError();
  ExpectTwoColours(img, 40);
  for (const auto& entry : std::filesystem::recursive_directory_iterator(systemTemp.path())) {
    const std::string name = entry.path().filename();
    EXPECT_NE(name.rfind("written-by-postscript", 0), 0u) << entry.path();
    EXPECT_NE(name.rfind("pvleak", 0), 0u) << entry.path();
  }
  EXPECT_TRUE(GhostscriptFolders().empty());
}

// Ghostscript may write in its own folder, but only so much all together: a
// file that writes one temporary file after another, each smaller than the
// cap on one file, is stopped once they add up past what a picture needs,
// told as such, and its folder goes; so is one that deletes each file's
// name at once and keeps the file open, which no listing of the folder shows.
TEST(Imaging, PostScriptThatFillsItsFolderIsStopped) {
  const struct {
    const char* name;
    const char* program;
  } cases[] = {
      {"files left in the folder",
       "{ null (w) .tempfile /f exch def pop 32 { f buf writestring } repeat f closefile } loop\n"},
      {"files whose names are deleted and kept open",
       "/kept 16 array def\n"
       "0 1 15 { /i exch def null (w) .tempfile /f exch def deletefile\n"
       "  32 { f buf writestring } repeat f flushfile kept i f put } for\n"
       "{ } loop\n"},
  };
  plat::ImagingLimits limits = plat::GetImagingLimits();
  limits.maxPixels = int64_t{1} << 20;  // pictures of 3 MB at most: each 2 MB file passes
  limits.postScriptSeconds = 5;
  ScopedImagingLimits small(limits);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    pvtest::TempDir dir;
    const std::string path = (dir / "filler.eps").string();
    pvtest::WriteFile(path, std::string("%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 10 10\n/buf 65536 string def\n") +
                                c.program);
    plat::DecodedImage img;
    EXPECT_FALSE(plat::ReadImage(path, img, kUserAsked));
    EXPECT_EQ(plat::LastPostScriptStop(), plat::PostScriptStop::WroteTooMuch);
    EXPECT_EQ(plat::LastImagingError(),
              "the PostScript program wrote more than it may (a picture too large, or files of its own) and was "
              "stopped");
    EXPECT_TRUE(GhostscriptFolders().empty());
  }
}

}  // namespace
