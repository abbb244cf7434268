/*
 * Hands scanning to a helper program and collects what it leaves behind. StartScanProgram clears
 * the files of an earlier run and launches the helper; ScannedImageReady and TakeScanFailure are
 * then polled with the same path, and KeepScannedImage moves a finished picture to a lasting
 * folder. The steps share nothing but the image path and the note beside it, which has the suffix
 * .failed.
 */
#include "app/scan_image.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/os/temp_file.h"
#include "platform/os/launch.h"

namespace fs = std::filesystem;

std::string ScanProgramPath(const std::string& programFolder) { return programFolder + "/scan16"; }

std::string ScanImagePath() {
  std::string folder = plat::PrivateTempFolder();
  return folder.empty() ? std::string() : folder + "/scanimag.bmp";
}

bool StartScanProgram(const std::string& program, const std::string& imagePath) {
  if (imagePath.empty()) return false;
  std::error_code ec;
  // Both leftovers must go before the launch, or a poll could take an old picture or note for this
  // run's result.
  fs::remove(imagePath, ec);
  fs::remove(imagePath + ".failed", ec);
  return plat::LaunchProgram(program, {imagePath});
}

std::string TakeScanFailure(const std::string& imagePath) {
  const std::string note = imagePath + ".failed";
  std::error_code ec;
  if (!fs::is_regular_file(fs::symlink_status(note, ec))) return {};
  std::ifstream in(note);
  std::string reason;
  std::getline(in, reason);
  fs::remove(note, ec);
  return reason.empty() ? std::string("the scanner program gave no reason") : reason;
}

bool ScannedImageReady(const std::string& imagePath) {
  std::error_code ec;
  fs::file_status st = fs::symlink_status(imagePath, ec);
  if (ec || !fs::is_regular_file(st)) return false;
  auto size = fs::file_size(imagePath, ec);
  return !ec && size > 0;
}

std::string KeepScannedImage(const std::string& imagePath, const std::string& folder) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  for (int n = 1; n < 10000; ++n) {
    fs::path target = fs::path(folder) / (n == 1 ? std::string("scanimag.bmp") : "scanimag" + std::to_string(n) + ".bmp");
    // The link itself is tested, so even a dangling symbolic link counts as a taken name.
    if (fs::exists(fs::symlink_status(target, ec))) continue;
    fs::rename(imagePath, target, ec);
    if (ec) {  // another file system: copy, then remove the original
      ec.clear();
      // With copy_options::none the copy fails instead of overwriting a file that took the name
      // since the check.
      if (!fs::copy_file(imagePath, target, fs::copy_options::none, ec)) return {};
      fs::remove(imagePath, ec);
    }
    return target.string();
  }
  return {};
}
