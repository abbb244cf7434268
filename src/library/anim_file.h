// The GIF animation file (.gal): the frames' image files with their
// offsets, sizes, delays and disposal methods, then the animation's size,
// three reserved integers, background index and loop count, in the archive
// layout (counts, strings, word arrays, 32-bit integers). Frame images are
// not stored.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "library/anim_frame_image.h"
#include "platform/archive/archive.h"

// Every number of a frame, and the animation's size and loop count, lies in
// 0..kMaxAnimValue: the file and the GIF keep them as 16-bit words.
constexpr int kMaxAnimValue = 0xFFFF;
constexpr int kDefaultFrameDelay = 100;       // 1/100 s
constexpr int kDefaultBackgroundIndex = 235;  // white in the application palette
constexpr int kMaxDisposalMethod = 7;         // what a GIF's three bits can carry

// One frame, in playing order.
struct AnimFrame {
  std::string path;
  int left = 0, top = 0;
  int width = 0, height = 0;   // the size of its image as last loaded
  int delay = kDefaultFrameDelay;
  int userInput = 0;
  int disposal = 0;            // 0 browser default, 1 leave in place, 2 restore to background
  // The frame's image; null when its file could not be read (or was never
  // read, as for a frame made by New Image).
  std::shared_ptr<const FrameImage> pixels;
};

// What the file holds.
struct AnimFileData {
  int animWidth = 0, animHeight = 0;
  int reserved1 = 0, reserved2 = 0, reserved3 = 0;
  int backgroundIndex = kDefaultBackgroundIndex;
  int loopCount = 0;  // 0 = loop for ever
  std::vector<AnimFrame> frames;
};

void StoreAnimFile(plat::Archive& ar, const AnimFileData& data);
// Reads the layout. A word array shorter than the path list is padded with
// the defaults (0, or 100 for delays); a longer one, or a number out of its
// range, fails with ArchiveError. Frame images are left null.
void LoadAnimFile(plat::Archive& ar, AnimFileData& data);

bool LoadAnimFileBytes(std::vector<uint8_t> bytes, AnimFileData& data, std::string* error = nullptr);
std::vector<uint8_t> StoreAnimFileBytes(const AnimFileData& data);
