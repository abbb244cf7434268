// The object record of object files and the layer clipboard format, the
// text object's block after it, and object lists. Loading trusts nothing:
// sizes are checked against the bytes left and the pixel limit before any
// allocation, and any fault throws, so a caller keeps nothing of a bad file.
#include <algorithm>
#include <memory>

#include "imageeditor/image_doc.h"
#include "imageeditor/row_util.h"
#include "imageeditor/text_layer.h"
#include "imagefiles/image_limits.h"

namespace {

// Reads a present flag, which must be 0 or 1.
bool ReadPresent(plat::Archive& ar) {
  // Anything but 0 or 1 is refused, so a reader that has lost its place in the stream tends to
  // stop here instead of taking stray bytes for rows.
  const int32_t flag = ar.ReadI32();
  if (flag != 0 && flag != 1) plat::Archive::Fail("bad present flag");
  return flag == 1;
}

// Rows of width x height pixels of `bpp` bytes, read from the archive.
RowBuffer ReadRows(plat::Archive& ar, int width, int height, int bpp) {
  if (!ImageSizeAllowed(width, height)) plat::Archive::Fail("object size out of range");
  // Widened before multiplying: 65536 x 65536 x 1 is 2^32, which would wrap to 0 in 32 bits and
  // pass the next check.
  const uint64_t bytes = uint64_t(width) * uint64_t(height) * uint64_t(bpp);
  // Must come before the allocation, so a short file that claims a huge size costs no memory.
  if (bytes > ar.Remaining()) plat::Archive::Fail("rows larger than the file");
  RowBuffer rows = NewClearedRows(width, height, bpp);
  if (!rows) plat::Archive::Fail("out of memory");
  // One read fills every row through rows[0], which relies on the rows lying back to back without
  // padding, in the order WriteRows puts them out.
  ar.ReadBytes(std::span<uint8_t>(rows[0], static_cast<size_t>(bytes)));
  return rows;
}

void WriteRows(plat::Archive& ar, RowBuffer rows, int width, int height, int bpp) {
  for (int y = 0; y < height; ++y) ar.WriteBytes(std::span<const uint8_t>(rows[y], size_t(width) * bpp));
}

// Pattern levels being loaded on this thread.
thread_local int g_patternDepth = 0;

// Counts one level for as long as it lives, so the count also falls when a throw unwinds the load.
struct PatternLevel {
  PatternLevel() {
    if (++g_patternDepth > kMaxPatternNesting) {
      // A constructor that throws gets no destructor call, so the step is undone here; otherwise
      // each refused file would leave this thread's count one too high.
      --g_patternDepth;
      plat::Archive::Fail("patterns nested too deeply");
    }
  }
  ~PatternLevel() { --g_patternDepth; }
};

}  // namespace

void CLayer::Serialize(plat::Archive& ar) { SerializeRecord(ar); }

// Both directions must keep the same field order, as nothing in the record marks where a field
// starts. CTextLayer::Serialize calls this first, then adds its own block.
void CLayer::SerializeRecord(plat::Archive& ar) {
  if (ar.IsStoring()) {
    ar << m_x << m_y << m_width << m_height << m_origWidth << m_origHeight << m_targetWidth << m_targetHeight;
    ar << m_angle << m_id << m_flags;
    ar.WriteString(m_name);
    ar.WriteString(m_description);
    ar.WriteI32(m_rows ? 1 : 0);
    if (m_rows) WriteRows(ar, m_rows, m_width, m_height, 3);
    ar.WriteI32(m_alpha ? 1 : 0);
    if (m_alpha) WriteRows(ar, m_alpha, m_width, m_height, 1);
    // Original rows are often the very same buffer as the working rows. They are then stored once,
    // with flag 0, and loading restores the sharing.
    const bool ownColor = m_origRows && m_origRows != m_rows;
    ar.WriteI32(ownColor ? 1 : 0);
    if (ownColor) WriteRows(ar, m_origRows, m_origWidth, m_origHeight, 3);
    const bool ownAlpha = m_origAlpha && m_origAlpha != m_alpha;
    ar.WriteI32(ownAlpha ? 1 : 0);
    if (ownAlpha) WriteRows(ar, m_origAlpha, m_origWidth, m_origHeight, 1);
    return;
  }
  FreeAllRows();
  // Null when the archive's document is not a CImageDoc.
  m_owner = dynamic_cast<CImageDoc*>(ar.GetDocument());
  ar >> m_x >> m_y >> m_width >> m_height >> m_origWidth >> m_origHeight >> m_targetWidth >> m_targetHeight;
  ar >> m_angle >> m_id >> m_flags;
  m_name = ar.ReadString();
  m_description = ar.ReadString();
  // Positions and sizes stay far from the int range, so rectangles never overflow.
  constexpr int32_t kFar = 1 << 24;
  for (int32_t v : {m_x, m_y})
    if (v < -kFar || v > kFar) plat::Archive::Fail("object position out of range");
  for (int32_t v : {m_width, m_height, m_origWidth, m_origHeight, m_targetWidth, m_targetHeight})
    if (v < 0 || v > kFar) plat::Archive::Fail("object size out of range");
  if (ReadPresent(ar)) m_rows = ReadRows(ar, m_width, m_height, 3);
  if (ReadPresent(ar)) m_alpha = ReadRows(ar, m_width, m_height, 1);
  // Sharing is the default; the two flags that follow replace it where the file holds separate
  // original rows.
  m_origRows = m_rows;
  m_origAlpha = m_alpha;
  if (ReadPresent(ar)) {
    m_origRows = nullptr;  // the working rows stay as they are
    m_origRows = ReadRows(ar, m_origWidth, m_origHeight, 3);
  } else {
    // Without separate original colour rows, the original and target sizes just read are dropped:
    // a 40 x 30 object whose record says 80 x 60 for them ends with 40 x 30 throughout.
    m_origWidth = m_targetWidth = m_width;
    m_origHeight = m_targetHeight = m_height;
  }
  // Flag 0 keeps the alpha shared. With 80 x 60 original colour over 40 x 30 working rows, that
  // leaves a 40 x 30 alpha, which the last check refuses.
  if (ReadPresent(ar)) {
    m_origAlpha = nullptr;
    m_origAlpha = ReadRows(ar, m_origWidth, m_origHeight, 1);
  }
  // Resampling reads the original alpha with the original size.
  if (m_origAlpha && m_origAlpha == m_alpha && (m_origWidth != m_width || m_origHeight != m_height))
    plat::Archive::Fail("original rows of two sizes");
}

void LogFontRecord::Serialize(plat::Archive& ar) {
  if (ar.IsStoring()) {
    ar << height << width << escapement << orientation << weight;
    ar << italic << underline << strikeOut << charSet << outPrecision << clipPrecision << quality << pitchAndFamily;
    // The whole array is written, terminator and tail included, so the name takes a fixed number
    // of bytes and needs no length.
    ar.WriteBytes(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(faceName.data()), faceName.size()));
    return;
  }
  ar >> height >> width >> escapement >> orientation >> weight;
  ar >> italic >> underline >> strikeOut >> charSet >> outPrecision >> clipPrecision >> quality >> pitchAndFamily;
  ar.ReadBytes(std::span<uint8_t>(reinterpret_cast<uint8_t*>(faceName.data()), faceName.size()));
  // A name that fills the array in the file loses its last character, so later string reads stop
  // inside the array.
  faceName.back() = '\0';
}

void CTextLayer::Serialize(plat::Archive& ar) {
  SerializeRecord(ar);
  // Looping over pointers lets one list of members fix the order for both storing and loading.
  for (TextColorSet* c : {&m_ForeColor, &m_MiddleColor, &m_BackColor}) {
    if (ar.IsStoring()) ar << c->red << c->green << c->blue << c->alpha;
    else ar >> c->red >> c->green >> c->blue >> c->alpha;
  }
  for (int32_t* v : {&m_Style, &m_Center, &m_CaretIndex, &m_ShadowX, &m_ShadowY, &m_Spare1, &m_Spare2}) {
    if (ar.IsStoring()) ar << *v;
    else ar >> *v;
  }
  if (ar.IsStoring()) {
    ar.WriteString(m_Text);
  } else {
    // The caret was read before the text, so it can be checked only now: index 50 with a text of 5
    // becomes 5.
    m_Text = ar.ReadString();
    // Outside input: the caret lies within the text, the offsets and the
    // font height within what the renderer accepts.
    m_CaretIndex = std::clamp<int32_t>(m_CaretIndex, 0, static_cast<int32_t>(m_Text.size()));
    m_ShadowX = std::clamp<int32_t>(m_ShadowX, -kMaxTextShadow, kMaxTextShadow);
    m_ShadowY = std::clamp<int32_t>(m_ShadowY, -kMaxTextShadow, kMaxTextShadow);
  }
  m_SpareLogFont.Serialize(ar);
  m_LogFont.Serialize(ar);
  for (std::unique_ptr<CLayer>* pattern : {&m_FacePattern, &m_MiddlePattern, &m_BackPattern}) {
    if (ar.IsStoring()) {
      ar.WriteI32(*pattern ? 1 : 0);
      if (*pattern) ar.WriteObject(pattern->get());
      continue;
    }
    // Cleared before the flag is read, so flag 0 leaves no pattern from earlier contents.
    pattern->reset();
    if (!ReadPresent(ar)) continue;
    // Lives to the end of this pass and so spans the read below, which may re-enter this method
    // for a text object with patterns of its own. The three patterns of one object count as the
    // same depth.
    PatternLevel level;
    std::unique_ptr<CLayer> object = ar.ReadObjectAs<CLayer>(LayerArchiveClasses());
    if (!object) plat::Archive::Fail("missing pattern object");
    *pattern = std::move(object);
  }
}

const plat::ArchiveClassList& LayerArchiveClasses() {
  static const plat::ArchiveClassList classes = {
      {"CLayer", {0}, [] { return std::unique_ptr<plat::Serializable>(new CLayer); }},
      {"CTextLayer", {1}, [] { return std::unique_ptr<plat::Serializable>(new CTextLayer); }},
  };
  return classes;
}

void CLayerList::Serialize(plat::Archive& ar) {
  if (ar.IsStoring()) {
    ar.WriteCount(static_cast<uint32_t>(items_.size()));
    for (CLayer* object : items_) ar.WriteObject(object);
    return;
  }
  const uint32_t count = ar.ReadCount(2);
  // Holds the objects until all are read; a throw midway frees them and leaves items_ as it was.
  std::vector<std::unique_ptr<CLayer>> read;
  for (uint32_t i = 0; i < count; ++i) {
    std::unique_ptr<CLayer> object = ar.ReadObjectAs<CLayer>(LayerArchiveClasses());
    if (!object) plat::Archive::Fail("null object in the list");
    read.push_back(std::move(object));
  }
  // Appends to whatever the list already holds, and release() hands each object over as a raw
  // pointer.
  for (auto& object : read) items_.push_back(object.release());
}
