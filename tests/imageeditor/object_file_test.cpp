/*
 * Pins the object file format byte for byte. Images assembled with the Bytes writer are compared
 * with what StoreObjectFile produces, then fed to the readers and checked field by field. Record
 * and TextBlock write the object bodies, while TwoPixelObject and TextObject build objects with
 * the same values, so both sides have to change together. Most malformed cases patch or cut the
 * golden image at fixed offsets, so they depend on its layout too. A second form, a magic word
 * followed by tagged records, is only read here. The payload tests use the object list without its
 * leading magic.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "editor_test_util.h"
#include "imageeditor/object_file.h"
#include "imageeditor/text_layer.h"
#include "support/test_support.h"

namespace {

// Little-endian bytes written by hand, the way the file format lays them out.
struct Bytes {
  std::vector<uint8_t> b;
  Bytes& u8(uint8_t v) { b.push_back(v); return *this; }
  // The narrowing cast keeps the low byte, so 0x8001 goes out as 01 80. The wider writers build on
  // this one, which keeps the byte order independent of the host.
  Bytes& u16(uint16_t v) { return u8(uint8_t(v)).u8(uint8_t(v >> 8)); }
  Bytes& u32(uint32_t v) { return u16(uint16_t(v)).u16(uint16_t(v >> 16)); }
  Bytes& i32(int32_t v) { return u32(uint32_t(v)); }
  // The bit pattern is copied out and written low word first. A plain cast to uint64_t would
  // convert the number instead and turn 0.5 into 0.
  Bytes& f64(double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    return u32(uint32_t(bits)).u32(uint32_t(bits >> 32));
  }
  // The length takes one byte, so s has to stay below 256 characters or the length wraps while the
  // characters are still all written.
  Bytes& str(const std::string& s) {
    u8(uint8_t(s.size()));
    for (char c : s) u8(uint8_t(c));
    return *this;
  }
  Bytes& raw(const std::vector<uint8_t>& v) { b.insert(b.end(), v.begin(), v.end()); return *this; }
  // Introduces a class the first time it occurs: the marker FFFF, the schema number, then the name
  // with a 16-bit length, unlike the one-byte length of str().
  Bytes& newClass(const std::string& name, uint16_t schema) {
    u16(0xFFFF).u16(schema).u16(uint16_t(name.size()));
    for (char c : name) u8(uint8_t(c));
    return *this;
  }
};

// An object record: position, sizes, angle, id, flags, name, description,
// then the rows of a 2 x 1 object with alpha (shared originals).
void Record(Bytes& out, int x, int y, int id, const std::string& name, uint8_t blue) {
  // Three width and height pairs follow the position, all 2 x 1 because the object was never
  // resampled. The eight ints take 32 bytes, so the angle starts 32 bytes into the record.
  out.i32(x).i32(y).i32(2).i32(1).i32(2).i32(1).i32(2).i32(1).f64(0.0).i32(id).i32(OBJ_VISIBLE);
  out.str(name).str("desc");
  out.i32(1).u8(blue).u8(2).u8(3).u8(blue).u8(5).u8(6);  // colour rows
  out.i32(1).u8(0).u8(64);                               // alpha rows
  out.i32(0).i32(0);                                     // originals shared
}

// Builds in memory what Record writes for the same arguments. The second pixel gets its own green,
// red and alpha values, so swapped pixels or planes would show in the comparison.
CLayer* TwoPixelObject(int x, int y, int id, const std::string& name, uint8_t blue) {
  CLayer* o = edtest::SolidObject(x, y, 2, 1, {blue, 2, 3}, 0);
  o->m_rows[0][3] = blue, o->m_rows[0][4] = 5, o->m_rows[0][5] = 6;
  o->m_alpha[0][1] = 64;
  o->m_id = id;
  o->m_name = name;
  o->m_description = "desc";
  return o;
}

// The rectangle 5, 6, 7, 7 is 2 x 1, matching the adopted rows. Both alpha bytes are set
// explicitly, so the golden bytes do not depend on what the new buffer holds.
CTextLayer* TextObject() {
  auto* t = new CTextLayer(plat::Rect{5, 6, 7, 7});
  t->AdoptRows(edtest::SolidRows(2, 1, {9, 8, 7}), AllocRowBuffer(2, 1, 1), 2, 1);
  t->m_alpha[0][0] = 1, t->m_alpha[0][1] = 0;
  t->m_x = 5, t->m_y = 6, t->m_id = 3;
  t->m_Text = "Hi";
  t->m_Style = 5;
  t->m_LogFont.height = -24;
  t->m_LogFont.weight = 700;
  std::strcpy(t->m_LogFont.faceName.data(), "Arial");
  return t;
}

void TextBlock(Bytes& out) {
  out.i32(255).i32(0).i32(0).i32(0).i32(0).i32(255).i32(0).i32(0).i32(0).i32(0).i32(255).i32(0);
  out.i32(5).i32(0).i32(0).i32(4).i32(4).i32(0).i32(10);
  out.str("Hi");
  for (int i = 0; i < 60; ++i) out.u8(0);  // the spare font record
  // Five ints, eight single bytes and a 32-byte face name make 60 bytes, the same size as the
  // spare record before them.
  out.i32(-24).i32(0).i32(0).i32(0).i32(700);
  for (int i = 0; i < 8; ++i) out.u8(0);
  // The initialiser fills the rest of the array with zeros, so 27 zero bytes follow the five
  // letters and the field keeps its fixed width.
  const char face[32] = "Arial";
  for (char c : face) out.u8(uint8_t(c));
  out.i32(0).i32(0).i32(0);  // no patterns
}

std::vector<uint8_t> GoldenThreeObjects() {
  Bytes g;
  g.u32(0x0022F8F8).u16(3);
  g.newClass("CLayer", 0);
  Record(g, 1, 2, 1, "a", 10);
  // Classes and objects share one numbering that starts at 1: CLayer is 1 and the first object is
  // 2. The high bit marks a class, so 0x8001 announces a new object of class 1, while 0x0002 would
  // name an existing object.
  g.u16(0x8001);  // the class already written, by its number
  Record(g, -3, 4, 2, "b", 20);
  g.newClass("CTextLayer", 1);
  g.i32(5).i32(6).i32(2).i32(1).i32(2).i32(1).i32(2).i32(1).f64(0.0).i32(3).i32(OBJ_VISIBLE);
  g.str("").str("");
  g.i32(1).u8(9).u8(8).u8(7).u8(9).u8(8).u8(7).i32(1).u8(1).u8(0).i32(0).i32(0);
  TextBlock(g);
  return g.b;
}

class ObjectFileTest : public ::testing::Test {
 protected:
  // Tests hand the list objects made with new. Freeing them here also covers a test that a failed
  // ASSERT ends early.
  void TearDown() override { list.DeleteAll(); }
  CLayerList list;
};

TEST_F(ObjectFileTest, TwoObjectsAndATextObjectMatchTheGoldenBytes) {
  list.AddTail(TwoPixelObject(1, 2, 1, "a", 10));
  list.AddTail(TwoPixelObject(-3, 4, 2, "b", 20));
  list.AddTail(TextObject());
  EXPECT_EQ(StoreObjectFile(list), GoldenThreeObjects());
}

TEST_F(ObjectFileTest, GoldenBytesReadBackIntoEqualObjects) {
  LayerVector read;
  ASSERT_EQ(ReadObjectFileBytes(GoldenThreeObjects(), nullptr, &read), ObjectFileResult::kRead);
  ASSERT_EQ(read.size(), 3u);
  EXPECT_EQ(read[1]->GetRect(), (plat::Rect{-3, 4, -1, 5}));
  EXPECT_EQ(read[1]->m_name, "b");
  EXPECT_EQ(read[1]->m_rows[0][3], 20);
  EXPECT_EQ(read[1]->m_alpha[0][1], 64);
  // Both originals flags in the golden record are 0, so the working rows have to serve as the
  // originals after reading.
  EXPECT_TRUE(read[1]->SharesRows());
  EXPECT_EQ(read[1]->m_origWidth, 2);
  auto* text = dynamic_cast<CTextLayer*>(read[2].get());
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->m_Text, "Hi");
  EXPECT_EQ(text->m_Style, 5);
  EXPECT_EQ(text->m_LogFont.weight, 700);
  EXPECT_STREQ(text->m_LogFont.faceName.data(), "Arial");
  // Stored again, the bytes are the same.
  CLayerList again;
  // The second list only borrows the objects. read still owns them, so DeleteAll must not be
  // called on this list.
  for (auto& o : read) again.AddTail(o.get());
  EXPECT_EQ(StoreObjectFile(again), GoldenThreeObjects());
}

TEST_F(ObjectFileTest, PrivateOriginalsAndPatternsSurviveARoundTripThroughAFile) {
  CLayer* o = TwoPixelObject(0, 0, 1, "", 1);
  // The object is now 4 wide while its original stays 2 wide, so the file has to carry both sets
  // of rows.
  o->Resample(4, 2);  // working rows of their own
  o->m_angle = 0.5;
  list.AddTail(o);
  CTextLayer* t = TextObject();
  t->m_FacePattern.reset(TwoPixelObject(0, 0, 9, "pattern", 77));
  // The background pattern is itself a text object with a pattern of its own, so reading has to
  // recurse and restore the right class at each level.
  auto* inner = new CTextLayer(plat::Rect{0, 0, 1, 1});
  inner->m_BackPattern.reset(TwoPixelObject(0, 0, 10, "deep", 88));
  t->m_BackPattern.reset(inner);
  list.AddTail(t);
  pvtest::TempDir dir;
  const std::string path = (dir.path() / "two.imi").string();
  ASSERT_TRUE(WriteObjectFile(path, list));
  LayerVector read;
  ASSERT_EQ(ReadObjectFile(path, nullptr, &read), ObjectFileResult::kRead);
  ASSERT_EQ(read.size(), 2u);
  EXPECT_FALSE(read[0]->SharesRows());
  EXPECT_EQ(read[0]->m_width, 4);
  EXPECT_EQ(read[0]->m_origWidth, 2);
  EXPECT_DOUBLE_EQ(read[0]->m_angle, 0.5);
  auto* rt = dynamic_cast<CTextLayer*>(read[1].get());
  ASSERT_TRUE(rt && rt->m_FacePattern && rt->m_BackPattern);
  EXPECT_EQ(rt->m_FacePattern->m_rows[0][0], 77);
  auto* rinner = dynamic_cast<CTextLayer*>(rt->m_BackPattern.get());
  ASSERT_TRUE(rinner && rinner->m_BackPattern);
  EXPECT_EQ(rinner->m_BackPattern->m_name, "deep");
}

// A text object whose background pattern is a text object, `depth` deep.
std::vector<uint8_t> NestedPatterns(int depth) {
  CLayerList list;
  CTextLayer* top = new CTextLayer(plat::Rect{0, 0, 1, 1});
  CTextLayer* at = top;
  // Each new object hangs below the previous one, so depth counts the patterns under the top
  // object; 0 gives a lone text object.
  for (int i = 0; i < depth; ++i) {
    auto* next = new CTextLayer(plat::Rect{0, 0, 1, 1});
    at->m_BackPattern.reset(next);
    at = next;
  }
  list.AddTail(top);
  std::vector<uint8_t> bytes = StoreObjectFile(list);
  // Deleting the top object frees the whole chain, since each object owns its pattern.
  list.DeleteAll();
  return bytes;
}

// A refusal has to leave the output empty even when sound objects came first: the cut inside the
// text block follows two complete objects.
TEST_F(ObjectFileTest, MalformedFilesAreRefusedWhole) {
  const std::vector<uint8_t> golden = GoldenThreeObjects();
  // Overwrites bytes in place without changing the length, so the offset plus the patch has to
  // stay inside the golden image.
  auto patched = [&](size_t at, std::vector<uint8_t> with) {
    std::vector<uint8_t> b = golden;
    std::copy(with.begin(), with.end(), b.begin() + static_cast<long>(at));
    return b;
  };
  auto cut = [&](size_t n) { return std::vector<uint8_t>(golden.begin(), golden.begin() + static_cast<long>(n)); };
  // Offsets into the golden file: magic 0, count 4, first class tag 6,
  // schema 8, name 10..17, first record 18: width at 26, angle at 50, id 58,
  // name at 66, colour flag at 73.
  struct Case {
    const char* name;
    // Cutting 20 bytes off the end removes the 12 bytes of pattern flags and the last 8 of the
    // face name. The count FF 7F is 32767. The width 00 10 00 00 is 4096, which needs 12288 colour
    // bytes for one row, and 00 00 00 01 is 16777216.
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"cut inside the count", cut(5)},
      {"cut inside a record", cut(60)},
      {"cut inside the rows", cut(80)},
      {"cut inside the text block", cut(golden.size() - 20)},
      {"count larger than the file", patched(4, {0xFF, 0x7F})},
      {"unknown class", patched(12, {'X'})},
      {"wrong schema", patched(8, {0x07, 0x00})},
      {"null element", [&] { Bytes b; b.u32(0x0022F8F8).u16(1).u16(0); return b.b; }()},
      {"back-reference to an object", [&] {
         Bytes b;
         b.u32(0x0022F8F8).u16(2).newClass("CLayer", 0);
         Record(b, 0, 0, 1, "a", 1);
         b.u16(0x0002);  // the first object again, by its number
         return b.b;
       }()},
      {"present flag of 2", patched(73, {2})},
      {"negative width", patched(26, {0xFF, 0xFF, 0xFF, 0xFF})},
      {"rows larger than the file", patched(26, {0x00, 0x10, 0x00, 0x00})},
      {"size beyond the pixel limit", patched(26, {0x00, 0x00, 0x00, 0x01})},
      {"patterns nested too deeply", NestedPatterns(kMaxPatternNesting + 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LayerVector read;
    EXPECT_EQ(ReadObjectFileBytes(c.bytes, nullptr, &read), ObjectFileResult::kInvalid);
    EXPECT_TRUE(read.empty());
  }
  LayerVector read;
  // The limit is inclusive: exactly kMaxPatternNesting levels are read, and one more is refused
  // above.
  EXPECT_EQ(ReadObjectFileBytes(NestedPatterns(kMaxPatternNesting), nullptr, &read), ObjectFileResult::kRead);
  EXPECT_EQ(ReadObjectFileBytes({0x42, 0x4D, 0, 0, 0}, nullptr, &read), ObjectFileResult::kOtherKind);
}

// The single-object file: a magic word, then tagged records.
Bytes SingleObject(bool endRecord) {
  Bytes s;
  s.u32(0x201);
  // A record is a tag, the payload length and the payload. Numbers are signed 16-bit values: -5 is
  // stored as FFFB and has to come back as a left edge of -5.
  s.u32(0x03010201).u32(2).u16(uint16_t(-5));     // x
  s.u32(0x04010201).u32(2).u16(7);                // y
  s.u32(0x12345678).u32(3000);                    // an unknown record, skipped
  for (int i = 0; i < 3000; ++i) s.u8(uint8_t(i));
  // The length 12 is two 16-bit sizes plus two pixels of four bytes. Alpha is interleaved here but
  // goes into separate rows in the object.
  s.u32(0x01010201).u32(4 + 8).u16(2).u16(1);     // 2 x 1 pixels of blue, green, red, alpha
  s.u8(1).u8(2).u8(3).u8(0).u8(4).u8(5).u8(6).u8(200);
  s.u32(0x26010201).u32(2 + 5).u16(5);
  for (char c : std::string("sunny")) s.u8(uint8_t(c));
  s.u32(0x06010201).u32(2).u16(40);               // target width
  if (endRecord) s.u32(0xFF010201).u32(0);
  return s;
}

TEST_F(ObjectFileTest, SingleObjectFilesAreReadRecordByRecord) {
  for (bool end : {true, false}) {
    SCOPED_TRACE(end);
    LayerVector read;
    ASSERT_EQ(ReadObjectFileBytes(SingleObject(end).b, nullptr, &read), ObjectFileResult::kRead);
    ASSERT_EQ(read.size(), 1u);
    const CLayer& o = *read[0];
    EXPECT_EQ(o.GetRect(), (plat::Rect{-5, 7, -3, 8}));
    EXPECT_EQ(o.m_description, "sunny");
    EXPECT_EQ(o.m_targetWidth, 40);
    // No record gives a target height, so it falls back to the object's own height of 1.
    EXPECT_EQ(o.m_targetHeight, 1);
    EXPECT_TRUE(o.SharesRows());
    EXPECT_EQ(o.m_rows[0][3], 4);
    EXPECT_EQ(o.m_alpha[0][1], 200);
  }
}

TEST_F(ObjectFileTest, SingleObjectFilesWithSizesBeyondTheirRecordsAreRefused) {
  // A valid 1 x 1 picture comes first, so a refusal is due to the appended record. The length is
  // passed apart from the data so that the two can disagree.
  auto withRecord = [](uint32_t tag, uint32_t length, std::vector<uint8_t> data) {
    Bytes s;
    s.u32(0x201).u32(0x01010201).u32(4 + 4).u16(1).u16(1).u8(1).u8(2).u8(3).u8(0);
    s.u32(tag).u32(length).raw(data);
    return s.b;
  };
  struct Case {
    const char* name;
    // A 9 x 9 picture needs 324 pixel bytes where 4 are left, FF FF is a width of -1, and the
    // string claims 50 characters where 2 follow. The last case is well formed but has no picture.
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"record longer than the file", withRecord(0x05010201, 100, {1, 0})},
      {"picture larger than its record", withRecord(0x02010201, 8, {9, 0, 9, 0, 1, 2, 3, 4})},
      {"negative picture size", withRecord(0x02010201, 8, {0xFF, 0xFF, 1, 0, 1, 2, 3, 4})},
      {"string longer than its record", withRecord(0x25010201, 4, {50, 0, 'a', 'b'})},
      {"number in a record too short", withRecord(0x03010201, 1, {1})},
      {"no picture at all", [] { Bytes s; s.u32(0x201).u32(0x03010201).u32(2).u16(1); return s.b; }()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LayerVector read;
    EXPECT_EQ(ReadObjectFileBytes(c.bytes, nullptr, &read), ObjectFileResult::kInvalid);
  }
}

TEST_F(ObjectFileTest, TheClipboardPayloadIsTheListWithoutTheMagic) {
  list.AddTail(TwoPixelObject(1, 2, 1, "a", 10));
  std::vector<uint8_t> payload = StoreLayerPayload(list);
  std::vector<uint8_t> file = StoreObjectFile(list);
  EXPECT_EQ(std::vector<uint8_t>(file.begin() + 4, file.end()), payload);
  LayerVector read;
  EXPECT_TRUE(ReadLayerPayload(payload, nullptr, &read));
  ASSERT_EQ(read.size(), 1u);
  // One missing byte is enough for a refusal, because it cuts into the last flag of the only
  // object.
  payload.pop_back();
  LayerVector none;
  EXPECT_FALSE(ReadLayerPayload(payload, nullptr, &none));
  EXPECT_TRUE(none.empty());
}

}  // namespace

namespace {

// What a single-object file gives must store and load again: a negative
// target size in the file means the object's own size.
TEST(SingleObjectFile, ANegativeTargetSizeMeansTheObjectsOwnSize) {
  Bytes s;
  s.u32(0x201).u32(0x01010201).u32(4 + 4).u16(1).u16(1).u8(1).u8(2).u8(3).u8(0);
  s.u32(0x06010201).u32(2).u16(uint16_t(-5));
  LayerVector read;
  ASSERT_EQ(ReadObjectFileBytes(s.b, nullptr, &read), ObjectFileResult::kRead);
  EXPECT_EQ(read[0]->m_targetWidth, 1);
  CLayerList list;
  // The list borrows the object from read, which frees it, so nothing is deleted through the list.
  list.AddTail(read[0].get());
  LayerVector again;
  EXPECT_TRUE(ReadLayerPayload(StoreLayerPayload(list), nullptr, &again));
}

}  // namespace
