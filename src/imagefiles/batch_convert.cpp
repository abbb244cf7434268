// The conversion work of File > Batch Convert Images.
#include "imagefiles/batch_convert.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "imagefiles/palette_gif.h"
#include "imagefiles/toolkit_image.h"
#include "platform/imaging/imaging.h"
#include "platform/ui/message_box.h"

// The order is part of the interface: the dialog fills its list from this table, so a list
// position is an index here, and kBatchGifTarget (2) must stay the plain GIF entry.
const BatchTarget g_BatchTargets[kBatchTargetCount] = {
    {"Bmp Image", ".BMP", kFileTypeBmp, 24, false},     {"Eps Image", ".EPS", kFileTypeEps, 24, false},
    {"Gif Image", ".GIF", kFileTypeGif, 8, false},      {"Interlaced Gif", ".GIF", kFileTypeGif, 8, true},
    {"Jpg Image", ".JPG", kFileTypeJpeg, 24, false},    {"Pcx Image", ".PCX", kFileTypePcx, 24, false},
    {"Tga Image", ".TGA", kFileTypeTga, 24, false},     {"Tif Image", ".TIF", kFileTypeTiff, 24, false},
};

namespace {

namespace fs = std::filesystem;

// The rows as a GIF: their own colours where they fit, else dithered.
bool WriteGif(const std::string& path, unsigned char** rows, int width, int height, bool interlaced) {
  ZKTGif gif;
  if (!RowsToGif(rows, width, height, gif)) {
    // This failure has no system error behind it, and ConvertOne turns errno into the reason it
    // reports, so an old value must not remain.
    errno = 0;
    return false;
  }
  gif.m_nInterlace = interlaced ? 1 : 0;
  return gif.Save(path) > 0;
}

// The texts for HelperMissing and KeptExisting end open; Report completes them with the helper's
// name or the output's file name.
const char* OutcomeText(BatchOutcome outcome) {
  switch (outcome) {
    case BatchOutcome::Converted: return "converted";
    case BatchOutcome::NotAnImage: return "not an image file";
    case BatchOutcome::HelperMissing: return "not converted: needs ";
    case BatchOutcome::WouldOverwriteInput: return "not converted: the output would replace a file being converted";
    case BatchOutcome::KeptExisting: return "not converted: kept the existing ";
    case BatchOutcome::WriteFailed: return "could not be written";
    case BatchOutcome::NoFolder: return "skipped: no folder in the path";
    case BatchOutcome::Stopped: return "not converted: stopped";
  }
  return "";
}

// Something other than a folder already has the output's name (a link
// counts, even one that leads nowhere).
bool OutputTaken(const std::string& output) {
  std::error_code ec;
  // The status is taken of the link itself, not of its target, so a dangling link still counts as
  // existing.
  const fs::file_status status = fs::symlink_status(output, ec);
  return !ec && fs::exists(status) && !fs::is_directory(status);
}

}  // namespace

RenamePlan ParseRenameStart(std::string_view text) {
  RenamePlan plan;
  if (text.empty()) return plan;
  // Walks back over the trailing digits, leaving the index where they begin: "pic07" stops at 3,
  // which gives base "pic" and number 7.
  size_t digits = text.size();
  while (digits > 0 && std::isdigit(static_cast<unsigned char>(text[digits - 1]))) --digits;
  if (digits == text.size()) {
    plan.baseName = std::string(text);
    return plan;
  }
  // Long digit runs are limited so the number stays an int.
  const std::string_view number = text.substr(digits);
  plan.firstNumber = 0;
  // Only the last nine digits count, at most 999999999: "a1234567890" starts at 234567890.
  for (char c : number.substr(number.size() > 9 ? number.size() - 9 : 0)) plan.firstNumber = plan.firstNumber * 10 + (c - '0');
  // Text made of digits alone keeps the default base name "file".
  if (digits > 0) plan.baseName = std::string(text.substr(0, digits));
  return plan;
}

std::string BatchOutputName(const std::string& source, const BatchOptions& options, const RenamePlan& plan,
                            int number) {
  const size_t slash = source.rfind('/');
  // Step reads the empty result as NoFolder.
  if (slash == std::string::npos) return {};
  const BatchTarget& target = g_BatchTargets[options.targetIndex];
  std::string destination = options.destination;
  if (!destination.empty() && destination.back() != '/') destination += '/';
  if (options.rename) {
    // Without a destination the output goes beside its source. With base "pic" and number 7,
    // "/a/x.bmp" becomes "/a/pic7.GIF" for a GIF target; leading zeros of the start text are not
    // kept.
    const std::string folder = destination.empty() ? source.substr(0, slash + 1) : destination;
    return folder + plan.baseName + std::to_string(number) + target.extension;
  }
  std::string name = destination.empty() ? source : destination + source.substr(slash + 1);
  const size_t lastSlash = name.rfind('/');
  const size_t dot = name.rfind('.');
  // The dot must come after the last slash, or "/my.pics/photo" would be cut inside its folder
  // name. A file name without a dot is left as it is, with no extension added.
  if (dot != std::string::npos && (lastSlash == std::string::npos || dot > lastSlash))
    name = name.substr(0, dot) + target.extension;
  return name;
}

bool WriteBatchOutput(const std::string& output, unsigned char** rows, int width, int height,
                      const BatchTarget& target, bool fullColour) {
  int bits = target.bitsPerPixel;
  // The colour choice affects these three formats only; the others keep the depth given in the
  // table.
  if (!fullColour && (target.fileType == kFileTypeBmp || target.fileType == kFileTypePcx ||
                      target.fileType == kFileTypeTiff))
    bits = 8;
  // Both writers replace the output only with a complete file.
  return target.fileType == kFileTypeGif ? WriteGif(output, rows, width, height, target.interlaced)
                                         : WriteImageFile(output, rows, width, height, target.fileType, bits) != 0;
}

CBatchConversion::CBatchConversion(std::vector<std::string> files, BatchOptions options)
    : m_Files(std::move(files)), m_Options(std::move(options)) {
  // An index outside the table falls back to GIF, so the later lookups with it stay within the
  // eight targets.
  if (m_Options.targetIndex < 0 || m_Options.targetIndex >= kBatchTargetCount) m_Options.targetIndex = kBatchGifTarget;
  if (m_Options.rename && !m_Options.renameStart.empty()) m_Plan = ParseRenameStart(m_Options.renameStart);
  m_nNumber = m_Plan.firstNumber;
}

bool CBatchConversion::IsAnInput(const std::string& output) const {
  std::error_code ec;
  for (const std::string& source : m_Files) {
    // The text comparison catches identical paths; equivalent also catches the same file reached
    // through another path or a link. For an output that does not exist it reports an error
    // through ec and returns false.
    if (source == output || fs::equivalent(source, output, ec)) return true;
  }
  return false;
}

void CBatchConversion::Step() {
  if (Done()) return;
  // The position moves on before any work, so the file counts as handled whatever its outcome, and
  // each file gets one result, in list order.
  const std::string& source = m_Files[m_nNext++];
  BatchFileResult result;
  result.source = source;
  result.output = BatchOutputName(source, m_Options, m_Plan, m_nNumber);
  if (result.output.empty()) {
    result.outcome = BatchOutcome::NoFolder;
  } else {
    // The number is used up once a name has been made, even if the conversion then fails: starting
    // at 7, a failed second file leaves 8 unused and the third gets 9.
    if (m_Options.rename) ++m_nNumber;
    result.outcome = ConvertOne(result);
    // A helper is looked for only after loading has failed, to tell a file that needs an outside
    // program from one that is no image.
    if (result.outcome == BatchOutcome::NotAnImage) {
      result.helper = plat::MissingImagingHelper(source);
      if (!result.helper.empty()) result.outcome = BatchOutcome::HelperMissing;
    }
  }
  m_Results.push_back(std::move(result));
  // Stopping waits until this file's own result is stored, so the stopped files follow it in the
  // list.
  if (m_bCancelled) Stop();
}

int CBatchConversion::AskToReplace(const std::string& output) const {
  const fs::path path(output);
  return plat::MessageBox(path.filename().string() + " already exists in " + path.parent_path().string() +
                              ".\nDo you want to replace it?\n\nNo keeps it and goes on with the next file; Cancel keeps it "
                              "and stops the conversion.",
                          plat::ApplicationTitle(), plat::MB_YESNOCANCEL | plat::MB_ICONQUESTION);
}

// Checks for a clash with the inputs before reading anything, then loads the rows, asks about an
// existing output, writes, and frees the rows on every path after a successful load.
BatchOutcome CBatchConversion::ConvertOne(BatchFileResult& file) {
  // Writing over a file of the list would lose it before (or after) it is read.
  if (IsAnInput(file.output)) return BatchOutcome::WouldOverwriteInput;
  RowBuffer rows = nullptr;
  int width = 0, height = 0, type = 0, bits = 0;
  // The user chose these files: PostScript may be read.
  if (LoadImageRows(file.source, &rows, &width, &height, &type, &bits, plat::PostScriptRead::Run) < 0)
    return BatchOutcome::NotAnImage;
  // Asked only when there is a picture to write, so a file that is no
  // picture never raises a question about a file it would not touch.
  bool write = true;
  // A folder with the output's name raises no question; the write is attempted and its result
  // reported.
  if (OutputTaken(file.output)) {
    const int answer = AskToReplace(file.output);
    // Any answer but Yes keeps the existing file; Cancel also sets the flag that makes Step end
    // the run.
    write = answer == plat::IDYES;
    m_bCancelled = answer == plat::IDCANCEL;
  }
  const bool written = write && WriteBatchOutput(file.output, rows, width, height,
                                                 g_BatchTargets[m_Options.targetIndex], m_Options.fullColour);
  // The reason is taken before the rows are freed, since later calls may change errno.
  if (write && !written) file.reason = ImageWriteProblem(errno);
  FreeRowBuffer(rows, width, height);
  if (!write) return BatchOutcome::KeptExisting;
  return written ? BatchOutcome::Converted : BatchOutcome::WriteFailed;
}

// Each remaining file gets a result with no output path. Once everything is done the loop does
// nothing, so a repeated call adds no duplicates.
void CBatchConversion::Stop() {
  while (!Done()) m_Results.push_back({m_Files[m_nNext++], {}, BatchOutcome::Stopped, {}, {}});
}

int CBatchConversion::ConvertedCount() const {
  int n = 0;
  for (const BatchFileResult& r : m_Results) n += r.outcome == BatchOutcome::Converted;
  return n;
}

std::string CBatchConversion::Report() const {
  const std::string extension = g_BatchTargets[m_Options.targetIndex].extension;
  char head[96];
  const int converted = ConvertedCount();
  // The last three characters drop the dot, so ".GIF" is shown as "GIF".
  std::snprintf(head, sizeof head, "%d %s converted to %s", converted, converted == 1 ? "file" : "files",
                extension.substr(extension.size() - 3).c_str());
  std::string text = head;
  constexpr int kMaxLines = 20;
  int lines = 0, more = 0;
  for (const BatchFileResult& r : m_Results) {
    if (r.outcome == BatchOutcome::Converted) continue;
    // Every file kept is named (the user chose each one); the rest stop at
    // the line limit.
    if (lines >= kMaxLines && r.outcome != BatchOutcome::KeptExisting) {
      // Skipped lines are only counted, for the closing line: 25 files that are no images give 20
      // lines and "... and 5 more not converted".
      ++more;
      continue;
    }
    text += "\n" + fs::path(r.source).filename().string() + ": " + OutcomeText(r.outcome);
    if (r.outcome == BatchOutcome::HelperMissing) text += r.helper + ", which is not installed";
    if (r.outcome == BatchOutcome::KeptExisting) text += fs::path(r.output).filename().string();
    if (r.outcome == BatchOutcome::WriteFailed && !r.reason.empty()) text += ": " + r.reason;
    // Kept files use up the limit too, although they are listed beyond it.
    ++lines;
  }
  if (more > 0) text += "\n... and " + std::to_string(more) + " more not converted";
  return text;
}
