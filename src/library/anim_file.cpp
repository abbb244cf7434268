/*
 * Writes and reads an animation as a path list, seven arrays of 16-bit words and seven 32-bit
 * integers. The arrays go by column: one value of every frame, then the next value. Storing and
 * loading walk the same table, which keeps the two in step.
 */
#include "library/anim_file.h"

#include <array>

namespace {

// The seven word arrays in file order, with the member each one fills and
// the value a short array is padded with.
struct WordField {
  int AnimFrame::*member;
  int padding;
  int maximum;
};
// The order of the entries is the file format; moving one makes existing files load into the wrong
// members.
constexpr std::array<WordField, 7> kWordFields{{
    {&AnimFrame::left, 0, kMaxAnimValue},
    {&AnimFrame::top, 0, kMaxAnimValue},
    {&AnimFrame::width, 0, kMaxAnimValue},
    {&AnimFrame::height, 0, kMaxAnimValue},
    {&AnimFrame::delay, kDefaultFrameDelay, kMaxAnimValue},
    {&AnimFrame::userInput, 0, kMaxAnimValue},
    {&AnimFrame::disposal, 0, kMaxDisposalMethod},
}};

// The value is read as signed, so a negative number fails against the minimum.
int32_t CheckedInt(plat::Archive& ar, int minimum, int maximum, const char* what) {
  const int32_t v = ar.ReadI32();
  if (v < minimum || v > maximum) plat::Archive::Fail(std::string(what) + " out of range");
  return v;
}

}  // namespace

void StoreAnimFile(plat::Archive& ar, const AnimFileData& data) {
  ar.WriteCount(static_cast<uint32_t>(data.frames.size()));
  for (const AnimFrame& f : data.frames) ar.WriteString(f.path);
  // Two frames with left 5 and 9 give the count 2, then 5 and 9, before any top value. The cast
  // keeps only 16 bits, so values must already lie in 0..65535.
  for (const WordField& field : kWordFields) {
    ar.WriteCount(static_cast<uint32_t>(data.frames.size()));
    for (const AnimFrame& f : data.frames) ar.WriteU16(static_cast<uint16_t>(f.*field.member));
  }
  for (int v : {data.animWidth, data.animHeight, data.reserved1, data.reserved2, data.reserved3,
                data.backgroundIndex, data.loopCount})
    ar.WriteI32(v);
}

void LoadAnimFile(plat::Archive& ar, AnimFileData& data) {
  AnimFileData loaded;
  const uint32_t count = ar.ReadCount(1);
  loaded.frames.resize(count);
  for (AnimFrame& f : loaded.frames) f.path = ar.ReadString();
  for (const WordField& field : kWordFields) {
    const uint32_t n = ar.ReadCount(2);
    if (n > count) plat::Archive::Fail("more frame values than frames");
    for (uint32_t i = 0; i < count; ++i) {
      // With three frames and two stored delays, the third frame gets 100. The maximum matters for
      // the disposal, where 8 fails; no 16-bit word can exceed the other limits.
      const int v = i < n ? ar.ReadU16() : field.padding;
      if (v > field.maximum) plat::Archive::Fail("frame value out of range");
      loaded.frames[i].*field.member = v;
    }
  }
  loaded.animWidth = CheckedInt(ar, 0, kMaxAnimValue, "animation width");
  loaded.animHeight = CheckedInt(ar, 0, kMaxAnimValue, "animation height");
  loaded.reserved1 = ar.ReadI32();
  loaded.reserved2 = ar.ReadI32();
  loaded.reserved3 = ar.ReadI32();
  loaded.backgroundIndex = CheckedInt(ar, 0, 255, "background index");
  loaded.loopCount = CheckedInt(ar, 0, kMaxAnimValue, "loop count");
  // Handed over only once everything has been read, so a failed load leaves the caller's data as
  // it was.
  data = std::move(loaded);
}

bool LoadAnimFileBytes(std::vector<uint8_t> bytes, AnimFileData& data, std::string* error) {
  return plat::LoadFromBytes(std::move(bytes), [&](plat::Archive& ar) { LoadAnimFile(ar, data); }, error);
}

std::vector<uint8_t> StoreAnimFileBytes(const AnimFileData& data) {
  std::vector<uint8_t> out;
  plat::StoreToBytes([&](plat::Archive& ar) { StoreAnimFile(ar, data); }, &out);
  return out;
}
