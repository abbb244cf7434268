// Polymorphic objects: class entries, class tags and back-references share
// one numbering from 1, with long forms from 0x7FFF on.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "archive_test_util.h"
#include "platform/archive/archive.h"

namespace {

using archivetest::AllClasses;
using archivetest::Hex;
using archivetest::Names;
using archivetest::Tagged;
using archivetest::Unhex;

std::string HexText(const std::string& s) { return Hex({s.begin(), s.end()}); }

TEST(ArchiveObjects, ClassesOnceThenTagsNullAndBackReference) {
  auto n1 = std::make_shared<Names>();
  n1->items = {"a"};
  Names n2;
  n2.items = {"b"};
  Tagged t;
  t.value = 7;
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(plat::StoreToBytes([&](plat::Archive& a) {
    a.WriteObject(n1.get());
    a.WriteObject(&n2);
    a.WriteObject(&t);
    a.WriteObject(nullptr);
    a.WriteObject(n1.get());
  }, &bytes));
  const std::string expected = "ffff" "0000" "0c00" + HexText("CStringArray") + "0100" "0161" +  // class 1, object 2
                               "0180" "0100" "0162" +                                             // object 3
                               "ffff" "0100" "0700" + HexText("CTagged") + "0700" "00" +           // class 4, object 5
                               "0000" +                                                            // null
                               "0200";                                                             // object 2 again
  EXPECT_EQ(Hex(bytes), expected);

  std::vector<std::shared_ptr<plat::Serializable>> read;
  std::string error;
  ASSERT_TRUE(plat::LoadFromBytes(bytes, [&](plat::Archive& a) {
    for (int i = 0; i < 5; ++i) read.push_back(a.ReadSharedObject(AllClasses()));
    EXPECT_TRUE(a.AtEnd());
  }, &error)) << error;
  ASSERT_EQ(read.size(), 5u);
  EXPECT_EQ(dynamic_cast<Names&>(*read[0]).items, std::vector<std::string>{"a"});
  EXPECT_EQ(dynamic_cast<Names&>(*read[1]).items, std::vector<std::string>{"b"});
  EXPECT_EQ(dynamic_cast<Tagged&>(*read[2]).value, 7);
  EXPECT_EQ(dynamic_cast<Tagged&>(*read[2]).loadedSchema, 1);
  EXPECT_EQ(read[3], nullptr);
  EXPECT_EQ(read[4], read[0]);

  // Read as owned objects, the same stream is fine up to the back-reference.
  EXPECT_FALSE(plat::LoadFromBytes(bytes, [&](plat::Archive& a) {
    for (int i = 0; i < 5; ++i) a.ReadObject(AllClasses());
  }, &error));
  EXPECT_TRUE(plat::LoadFromBytes(bytes, [&](plat::Archive& a) {
    EXPECT_EQ(a.ReadObjectAs<Names>(AllClasses())->items, std::vector<std::string>{"a"});
    EXPECT_EQ(a.ReadObjectAs<Names>(AllClasses())->items, std::vector<std::string>{"b"});
    EXPECT_EQ(a.ReadObjectAs<Tagged>(AllClasses())->value, 7);
    EXPECT_EQ(a.ReadObject(AllClasses()), nullptr);
  }));
}

// Past 0x7FFE the tags take their long forms: FF 7F, then the number (with
// the high bit for a class).
TEST(ArchiveObjects, LongTagsPast0x7FFE) {
  std::vector<Tagged> many(0x7FFE);  // numbers 2..0x7FFF (class CTagged is 1)
  Names first, second;
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(plat::StoreToBytes([&](plat::Archive& a) {
    for (Tagged& t : many) a.WriteObject(&t);
    a.WriteObject(&first);          // class 0x8000, object 0x8001
    a.WriteObject(&second);         // known class 0x8000: long class tag
    a.WriteObject(&many[0x7FFC]);   // object 0x7FFE: still short
    a.WriteObject(&many[0x7FFD]);   // object 0x7FFF: long
  }, &bytes));
  const std::string tail = "ffff" "0000" "0c00" + HexText("CStringArray") + "0000" +
                           "ff7f" "00800080" "0000" +
                           "fe7f" +
                           "ff7f" "ff7f0000";
  const std::string all = Hex(bytes);
  ASSERT_GE(all.size(), tail.size());
  EXPECT_EQ(all.substr(all.size() - tail.size()), tail);
  // The second object still uses the short class tag 0x8001.
  EXPECT_EQ(all.substr(0, 8 + 4 + HexText("CTagged").size() + 6 + 4), "ffff" "0100" "0700" + HexText("CTagged") + "000000" "0180");

  std::vector<std::shared_ptr<plat::Serializable>> read;
  std::string error;
  ASSERT_TRUE(plat::LoadFromBytes(bytes, [&](plat::Archive& a) {
    for (size_t i = 0; i < many.size() + 4; ++i) read.push_back(a.ReadSharedObject(AllClasses()));
    EXPECT_TRUE(a.AtEnd());
  }, &error)) << error;
  EXPECT_NE(dynamic_cast<Names*>(read[0x7FFF].get()), nullptr);
  EXPECT_NE(read[0x7FFF], read[0x7FFE]);
  EXPECT_EQ(read[0x8000], read[0x7FFC]);
  EXPECT_EQ(read[0x8001], read[0x7FFD]);
}

TEST(ArchiveObjects, SchemaAndNestedSharedReference) {
  auto inner = std::make_shared<Tagged>();
  inner->value = 1;
  inner->schema = 2;
  Tagged outer;
  outer.value = 2;
  outer.linkNext = true;
  outer.next = inner;
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(plat::StoreToBytes([&](plat::Archive& a) {
    a.WriteObject(&outer);
    a.WriteObject(inner.get());  // already written inside outer
  }, &bytes));
  std::shared_ptr<plat::Serializable> first, second;
  ASSERT_TRUE(plat::LoadFromBytes(bytes, [&](plat::Archive& a) {
    first = a.ReadSharedObject(AllClasses());
    second = a.ReadSharedObject(AllClasses());
  }));
  auto& o = dynamic_cast<Tagged&>(*first);
  EXPECT_EQ(o.value, 2);
  EXPECT_EQ(o.next, second);
  // The class entry (and its schema) is written with the first object of
  // the class, so the nested object reads as schema 1 too.
  EXPECT_EQ(dynamic_cast<Tagged&>(*second).loadedSchema, 1);
}

}  // namespace
