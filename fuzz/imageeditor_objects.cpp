// Feeds arbitrary bytes to the readers of image objects: object files of
// both kinds and the layer clipboard payload. Every outcome must be a clean
// success or refusal; what loads must draw, store and load again.
#include <cstdint>
#include <vector>

#include "imageeditor/object_file.h"

namespace {

void Exercise(LayerVector& read) {
  CLayerList list;
  constexpr int kSide = 16;
  std::vector<uint8_t> canvasBits(kSide * kSide * LayerCanvas::kPixelBytes);
  LayerCanvas canvas{canvasBits.data(), kSide * LayerCanvas::kPixelBytes, {-4, -4, kSide - 4, kSide - 4}};
  for (auto& o : read) {
    o->Composite(canvas);
    o->DrawOutline(canvas, nullptr, false, 0, 0, 0);
    list.AddTail(o.get());
  }
  LayerVector again;
  if (!ReadLayerPayload(StoreLayerPayload(list), nullptr, &again)) __builtin_trap();
  if (again.size() != read.size()) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::vector<uint8_t> bytes(data + 1, data + size);
  LayerVector read;
  // The first byte chooses the reader: an object file (magic included) or
  // the clipboard payload.
  if (data[0] & 1) {
    if (ReadObjectFileBytes(bytes, nullptr, &read) == ObjectFileResult::kRead) Exercise(read);
  } else if (ReadLayerPayload(bytes, nullptr, &read)) {
    Exercise(read);
  }
  return 0;
}
