// Object files (.imi: a magic word, then an archived object list), the
// tagged single-object file (read only) and the layer clipboard payload (the
// archived list without the magic). Everything read here is outside input:
// a file is taken whole or not at all.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "imageeditor/layer.h"

class CImageDoc;

constexpr uint32_t kObjectFileMagic = 0x0022F8F8;
constexpr uint32_t kSingleObjectMagic = 0x00000201;
inline constexpr const char* kNotValidObjectFile = "not a valid object file";

using LayerVector = std::vector<std::unique_ptr<CLayer>>;

// The archived list (no magic), as the layer clipboard format carries it.
std::vector<uint8_t> StoreLayerPayload(const CLayerList& list);
// Reads a payload; false (and nothing in `out`) unless every byte was valid.
bool ReadLayerPayload(std::vector<uint8_t> bytes, CImageDoc* doc, LayerVector* out);

// The bytes of an object file of these objects.
std::vector<uint8_t> StoreObjectFile(const CLayerList& list);
// Writes through a temporary file renamed over `path`; the old file stays on failure.
bool WriteObjectFile(const std::string& path, const CLayerList& list);

// Reads the single-object format (magic included); false on any size that
// does not fit its record or the file. A missing end record ends the read.
bool ReadSingleObjectBytes(const std::vector<uint8_t>& bytes, CImageDoc* doc, LayerVector* out);

enum class ObjectFileResult {
  kNoFile,    // no path, or the file cannot be read
  kOtherKind, // another magic word: not an object file at all
  kInvalid,   // an object file whose contents are broken
  kRead,      // `out` holds the objects
};
ObjectFileResult ReadObjectFile(const std::string& path, CImageDoc* doc, LayerVector* out);
ObjectFileResult ReadObjectFileBytes(std::vector<uint8_t> bytes, CImageDoc* doc, LayerVector* out);
