/*
 * Converts object lists to and from bytes, for files and for the layer payload. Lists are stored
 * through their own Serialize, with a magic word in front for files. Reading looks at the first
 * four bytes: the list format goes on to ReadLayerPayload without its magic, while the
 * single-object format is parsed record by record. Objects collect in a local vector and reach the
 * caller only after a complete read.
 */
#include "imageeditor/object_file.h"

#include <cstring>

#include "imageeditor/image_doc.h"
#include "imageeditor/row_util.h"
#include "imagefiles/image_limits.h"
#include "platform/files/whole_file.h"

namespace {

// Largest object file read: far beyond any object the pixel limit allows.
constexpr size_t kMaxObjectFileBytes = size_t(1) << 30;

// Little-endian: the bytes 01 02 00 00 give 0x00000201, the single-object magic. The caller must
// make sure four bytes are there.
uint32_t U32At(const std::vector<uint8_t>& b, size_t pos) {
  return uint32_t(b[pos]) | uint32_t(b[pos + 1]) << 8 | uint32_t(b[pos + 2]) << 16 | uint32_t(b[pos + 3]) << 24;
}
// The cast keeps the sign, so FF FF reads as -1 and positions may be negative.
int16_t I16At(const std::vector<uint8_t>& b, size_t pos) {
  return static_cast<int16_t>(b[pos] | (b[pos + 1] << 8));
}

// The list, taken from its owner's objects without owning them.
bool LoadList(plat::Archive& ar, CImageDoc* doc, LayerVector* out) {
  ar.SetDocument(doc);
  CLayerList list;
  list.Serialize(ar);
  // Ownership passes to the vector here; the list keeps plain pointers only until it goes out of
  // scope.
  for (CLayer* object : list) out->emplace_back(object);
  return true;
}

}  // namespace

std::vector<uint8_t> StoreLayerPayload(const CLayerList& list) {
  std::vector<uint8_t> bytes;
  // Serialize is not const because the same method also loads, hence the cast.
  plat::StoreToBytes([&list](plat::Archive& ar) { const_cast<CLayerList&>(list).Serialize(ar); }, &bytes);
  return bytes;
}

bool ReadLayerPayload(std::vector<uint8_t> bytes, CImageDoc* doc, LayerVector* out) {
  LayerVector read;
  if (!plat::LoadFromBytes(std::move(bytes), [&](plat::Archive& ar) { LoadList(ar, doc, &read); })) return false;
  *out = std::move(read);
  return true;
}

std::vector<uint8_t> StoreObjectFile(const CLayerList& list) {
  std::vector<uint8_t> bytes;
  plat::StoreToBytes(
      [&list](plat::Archive& ar) {
        ar.WriteU32(kObjectFileMagic);
        const_cast<CLayerList&>(list).Serialize(ar);
      },
      &bytes);
  return bytes;
}

bool WriteObjectFile(const std::string& path, const CLayerList& list) {
  return plat::WriteFileAtomically(path, StoreObjectFile(list));
}

bool ReadSingleObjectBytes(const std::vector<uint8_t>& b, CImageDoc* doc, LayerVector* out) {
  if (b.size() < 4 || U32At(b, 0) != kSingleObjectMagic) return false;
  struct Picture {
    int width = 0, height = 0;
    RowBuffer rows = nullptr, alpha = nullptr;
    void Free() {
      FreeRowBuffer(rows, width, height);
      FreeRowBuffer(alpha, width, height);
      rows = alpha = nullptr;
    }
  } working, original;
  auto object = std::make_unique<CLayer>();
  bool targetWidthGiven = false, targetHeightGiven = false;
  int targetWidth = 0, targetHeight = 0;
  size_t pos = 4;
  bool ok = true;
  // Reads a picture record: two int16 sizes, then rows of 4-byte pixels.
  auto readPicture = [&](size_t data, uint32_t length, Picture& p) {
    if (length < 4) return false;
    const int w = I16At(b, data), h = I16At(b, data + 2);
    // The product is formed in 64 bits and compared with what the record holds: a 10 by 5 picture
    // needs 4 + 200 bytes.
    if (!ImageSizeAllowed(w, h) || uint64_t(w) * uint64_t(h) * 4 > length - 4) return false;
    // A repeated picture record replaces the earlier one, whose buffers are released while their
    // old sizes are still known.
    p.Free();
    p.width = w, p.height = h;
    p.rows = NewClearedRows(w, h, 3);
    p.alpha = NewClearedRows(w, h, 1);
    if (!p.rows || !p.alpha) return false;
    const uint8_t* src = b.data() + data + 4;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x, src += 4) {
        // The first three bytes of a pixel are its colour, the fourth goes to the separate alpha
        // rows.
        std::memcpy(p.rows[y] + x * 3, src, 3);
        p.alpha[y][x] = src[3];
      }
    return true;
  };
  auto readText = [&](size_t data, uint32_t length, std::string& text) {
    if (length < 2) return false;
    const int n = I16At(b, data);
    // The count may not run past the record: a length of 7 allows at most 5 characters.
    if (n < 0 || uint32_t(n) > length - 2) return false;
    text.assign(reinterpret_cast<const char*>(b.data() + data + 2), size_t(n));
    text.resize(std::strlen(text.c_str()));  // the characters end at a NUL
    return true;
  };
  // pos never passes the end, because each length is checked before it is added, so the unsigned
  // subtraction cannot wrap. Fewer than 8 bytes left over end the loop without an error.
  while (ok && b.size() - pos >= 8) {
    const uint32_t tag = U32At(b, pos), length = U32At(b, pos + 4);
    const size_t data = pos + 8;
    if (length > b.size() - data) {
      ok = false;
      break;
    }
    // Moves on before the record is read, so a record longer than its known contents does not
    // shift the next one.
    pos = data + length;
    int16_t value = 0;
    switch (tag) {
      case 0x01010201: ok = readPicture(data, length, working); break;
      case 0x02010201: ok = readPicture(data, length, original); break;
      case 0x25010201: ok = readText(data, length, object->m_name); break;
      case 0x26010201: ok = readText(data, length, object->m_description); break;
      case 0x03010201: case 0x04010201: case 0x05010201: case 0x06010201: case 0x07010201:
        if (length < 2) {
          ok = false;
          break;
        }
        value = I16At(b, data);
        if (tag == 0x03010201) object->m_x = value;
        if (tag == 0x04010201) object->m_y = value;
        if (tag == 0x05010201) object->m_flags = value;
        if (tag == 0x06010201) targetWidth = value, targetWidthGiven = true;
        if (tag == 0x07010201) targetHeight = value, targetHeightGiven = true;
        break;
      default: break;  // unknown records are skipped by their length
    }
    // The end record stops the reading; bytes behind it are ignored.
    if (tag == 0xFF010201) break;
  }
  // A picture is what makes the object; a file without one is not an object.
  if (!ok || !working.rows) {
    working.Free();
    original.Free();
    return false;
  }
  // From here the object holds the buffers, and Picture has no destructor that would free them a
  // second time.
  object->AdoptRows(working.rows, working.alpha, working.width, working.height);
  if (original.rows) {
    object->m_origRows = original.rows;
    object->m_origAlpha = original.alpha;
    object->m_origWidth = original.width;
    object->m_origHeight = original.height;
  }
  // A target of 0 or less means the current size.
  if (targetWidthGiven && targetWidth > 0) object->m_targetWidth = targetWidth;
  if (targetHeightGiven && targetHeight > 0) object->m_targetHeight = targetHeight;
  object->m_owner = doc;
  out->push_back(std::move(object));
  return true;
}

ObjectFileResult ReadObjectFileBytes(std::vector<uint8_t> bytes, CImageDoc* doc, LayerVector* out) {
  if (bytes.size() < 4) return ObjectFileResult::kOtherKind;
  const uint32_t magic = U32At(bytes, 0);
  LayerVector read;
  if (magic == kSingleObjectMagic) {
    if (!ReadSingleObjectBytes(bytes, doc, &read)) return ObjectFileResult::kInvalid;
  } else if (magic == kObjectFileMagic) {
    // The payload format has no magic, so it is cut off before the shared reader sees the bytes.
    bytes.erase(bytes.begin(), bytes.begin() + 4);
    if (!ReadLayerPayload(std::move(bytes), doc, &read)) return ObjectFileResult::kInvalid;
  } else {
    return ObjectFileResult::kOtherKind;
  }
  *out = std::move(read);
  return ObjectFileResult::kRead;
}

ObjectFileResult ReadObjectFile(const std::string& path, CImageDoc* doc, LayerVector* out) {
  std::vector<uint8_t> bytes;
  // An empty path, a failed read and a file above the size limit all give the same result.
  if (path.empty() || !plat::ReadWholeFile(path, &bytes, kMaxObjectFileBytes)) return ObjectFileResult::kNoFile;
  return ReadObjectFileBytes(std::move(bytes), doc, out);
}
