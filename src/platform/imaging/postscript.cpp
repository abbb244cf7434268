// PostScript pictures are programs: Ghostscript runs them, as a child held
// to a time limit, writing nowhere but a folder of its own and only so much
// there, and hands back
// a portable pixmap that the library's PNM coder decodes like any picture.
// The library itself never starts Ghostscript (its PostScript coders are not
// registered for reading).
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "platform/files/whole_file.h"
#include "platform/imaging/imaging_internal.h"
#include "platform/os/launch.h"
#include "platform/os/temp_file.h"
#include "platform/ui/child_wait.h"

namespace plat::imaging_detail {

namespace {

constexpr const char* kInputName = "picture.ps";
constexpr const char* kOutputName = "picture.ppm";
// Room in its folder for the interpreter's own temporary files, besides its
// input and its picture.
constexpr int64_t kScratchBytes = int64_t{16} << 20;

uint32_t LittleEndian32(const uint8_t* p) {
  return p[0] | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

// The PostScript part of the file: all of an EPS file; of an EPT file (a
// binary header, the PostScript and a preview picture) the part its header
// points at. Empty when the header points outside the file.
std::vector<uint8_t> PostScriptPart(std::string_view format, const std::vector<uint8_t>& bytes) {
  if (format != "EPT") return bytes;
  if (bytes.size() < 12) return {};
  const uint64_t offset = LittleEndian32(bytes.data() + 4), length = LittleEndian32(bytes.data() + 8);
  if (length == 0 || offset + length > bytes.size()) return {};
  return {bytes.begin() + static_cast<ptrdiff_t>(offset), bytes.begin() + static_cast<ptrdiff_t>(offset + length)};
}

// The last rendering, so the file information and the picture read right
// after it (and a preview followed by opening the same file) run the
// program once. Stopped runs are not kept: the user may want to try again.
struct LastRender {
  std::vector<uint8_t> input;
  int seconds = 0;
  PostScriptRender result;
};
constexpr size_t kMaxKeptBytes = size_t{64} << 20;
std::mutex g_lastLock;
LastRender g_last;

PostScriptRender RunGhostscript(const std::vector<uint8_t>& postScript, const std::string& gs, int seconds,
                                int64_t maxOutputBytes) {
  PostScriptRender result;
  const std::string folder = MakeTempSubfolder("ps-");
  if (folder.empty()) {
    result.error = "no private temporary folder for Ghostscript";
    return result;
  }
  const std::string input = folder + "/" + kInputName, output = folder + "/" + kOutputName;
  if (!WriteFileAtomically(input, std::span<const uint8_t>(postScript), 0600, true)) {
    result.error = "cannot write Ghostscript's input";
  } else {
    // At 72 dots per inch, cropped to the picture's bounding box, first page
    // only, smoothed as the library asked Ghostscript to. Writing is allowed
    // in its own folder alone, which is also its TMPDIR.
    const std::vector<std::string> args = {
        "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dNOPROMPT", "-dEPSCrop", "-sDEVICE=ppmraw", "-r72",
        "-dTextAlphaBits=4", "-dGraphicsAlphaBits=4", "-dFirstPage=1", "-dLastPage=1",
        "--permit-file-write=" + folder + "/", "-sOutputFile=" + output, "--", kInputName};
    ChildLimits limits;
    limits.seconds = seconds;
    limits.maxFileBytes = maxOutputBytes;
    limits.maxTotalBytes = static_cast<int64_t>(postScript.size()) + maxOutputBytes + kScratchBytes;
    const ChildResult run = RunLimitedChildWaiting(gs, args, folder, limits);
    switch (run.end) {
      case ChildEnd::Exited:
        if (run.status != 0)
          result.error = "Ghostscript could not run the file";
        else if (!ReadWholeFile(output, &result.pixmap, static_cast<size_t>(maxOutputBytes)) || result.pixmap.empty())
          result.error = "Ghostscript drew no picture";
        break;
      case ChildEnd::Killed: result.error = "Ghostscript failed on the file"; break;
      case ChildEnd::WroteTooMuch:
        result.stop = PostScriptStop::WroteTooMuch;
        result.error = "the PostScript program wrote more than it may (a picture too large, or files of its own) "
                       "and was stopped";
        break;
      case ChildEnd::TooLong:
        result.stop = PostScriptStop::TooLong;
        result.error = "the PostScript program ran longer than " + std::to_string(seconds) + " seconds";
        break;
      case ChildEnd::Stopped:
        result.stop = PostScriptStop::Stopped;
        result.error = "reading the PostScript picture was stopped";
        break;
      case ChildEnd::NotStarted: result.error = "Ghostscript could not be started"; break;
    }
  }
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  return result;
}

}  // namespace

PostScriptRender RenderPostScript(std::string_view format, const std::vector<uint8_t>& bytes, int seconds,
                                  int64_t maxOutputBytes) {
  PostScriptRender result;
  const std::string gs = FindProgramOnPath("gs");
  if (gs.empty()) {
    result.error = "Ghostscript is not installed";
    return result;
  }
  std::vector<uint8_t> postScript = PostScriptPart(format, bytes);
  if (postScript.empty()) {
    result.error = "the file holds no PostScript";
    return result;
  }
  {
    std::lock_guard lock(g_lastLock);
    if (g_last.seconds == seconds && g_last.input == postScript) return g_last.result;
  }
  result = RunGhostscript(postScript, gs, seconds, maxOutputBytes);
  if (result.stop != PostScriptStop::Stopped && postScript.size() + result.pixmap.size() <= kMaxKeptBytes) {
    std::lock_guard lock(g_lastLock);
    g_last = {std::move(postScript), seconds, result};
  }
  return result;
}

}  // namespace plat::imaging_detail
