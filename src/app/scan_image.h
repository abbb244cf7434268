// The scanner hand-off: File > Scan Image starts a helper program that writes
// the scanned picture to a file, and the main frame polls for that file.
#pragma once

#include <string>

// The helper program ("scan16" beside the program file) and the file it is
// asked to write (in the private temporary folder).
std::string ScanProgramPath(const std::string& programFolder);
std::string ScanImagePath();

// Removes a stale image (and failure note) and starts the helper with the image path as its one
// argument (no shell). False when the helper could not be started.
bool StartScanProgram(const std::string& program, const std::string& imagePath);

// Whether the helper has finished the image: a regular file with content.
// The helper writes under another name and renames it into place, so a file
// that exists under the final name is complete.
bool ScannedImageReady(const std::string& imagePath);

// Why the helper gave up, as it left it beside the image ("no SANE devices
// found"); empty while it has not. The note is removed once read.
std::string TakeScanFailure(const std::string& imagePath);

// Moves a finished scan out of the temporary folder into `folder` under a name
// that takes no existing file ("scanimag.bmp", "scanimag2.bmp"...), so the
// opened picture outlives the program. Returns the new path, or empty.
std::string KeepScannedImage(const std::string& imagePath, const std::string& folder);
