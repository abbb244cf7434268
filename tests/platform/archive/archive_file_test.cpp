// Whole-file load and save: atomic replacement, the old file kept on failure.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "platform/archive/archive.h"
#include "platform/files/whole_file.h"
#include "support/test_support.h"

namespace {

TEST(ArchiveFile, SaveThenLoad) {
  pvtest::TempDir dir;
  const std::string path = (dir / "lib.ilb").string();
  std::string error;
  ASSERT_TRUE(plat::SaveArchiveFile(path, [](plat::Archive& a) {
    a.WriteStringArray({"/home/u/a.gif"});
    a.WriteI32(-1);
  }, &error)) << error;
  // The count 1 as two bytes, the length 13, the 13 characters of the path and -1 as four bytes
  // make 20. The size is passed explicitly because the literal holds a zero byte, at which a plain
  // C string would end.
  EXPECT_EQ(pvtest::ReadFile(path), std::string("\x01\x00\x0d/home/u/a.gif\xff\xff\xff\xff", 20));
  std::vector<std::string> paths;
  // Starts at a value other than the expected -1, so a read that never happens shows.
  int32_t last = 0;
  ASSERT_TRUE(plat::LoadArchiveFile(path, [&](plat::Archive& a) {
    paths = a.ReadStringArray();
    last = a.ReadI32();
  }, &error)) << error;
  EXPECT_EQ(paths, std::vector<std::string>{"/home/u/a.gif"});
  EXPECT_EQ(last, -1);
  // No temporary file is left beside the target.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(ArchiveFile, FailedSaveKeepsTheOldFile) {
  pvtest::TempDir dir;
  const auto path = dir / "site.pvm";
  pvtest::WriteFile(path, "old");
  std::string error;
  EXPECT_FALSE(plat::SaveArchiveFile(path.string(), [](plat::Archive& a) {
    // Something is stored before the failure, so the save breaks off with output already begun and
    // not on an empty archive.
    a.WriteU32(1);
    plat::Archive::Fail("cannot store this");
  }, &error));
  EXPECT_EQ(error, "cannot store this");
  EXPECT_EQ(pvtest::ReadFile(path), "old");
  // The one entry is the old file: the failed save has removed its temporary as well.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
  // A folder that does not exist cannot take the file.
  EXPECT_FALSE(plat::SaveArchiveFile((dir / "missing" / "x.pvm").string(), [](plat::Archive&) {}));
}

TEST(ArchiveFile, LoadFailures) {
  pvtest::TempDir dir;
  EXPECT_FALSE(plat::LoadArchiveFile((dir / "none.gal").string(), [](plat::Archive&) {}));
  EXPECT_FALSE(plat::LoadArchiveFile(dir.path().string(), [](plat::Archive&) {}));  // a folder
  // A count of 1 with no string behind it. The file opens normally, so here the failure comes from
  // the reader running out of bytes and not from the path.
  pvtest::WriteFile(dir / "short.gal", std::string("\x01\x00", 2));
  EXPECT_FALSE(plat::LoadArchiveFile((dir / "short.gal").string(), [](plat::Archive& a) {
    a.ReadStringArray();
  }));
}

// A named pipe (or a folder) is no file to read: it is refused at once
// instead of waiting for a writer that never comes.
TEST(WholeFile, OnlyRegularFilesAreRead) {
  pvtest::TempDir dir;
  const std::string pipe = (dir / "pipe").string();
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  std::vector<uint8_t> bytes;
  // Nobody opens the pipe for writing, so an ordinary blocking open would hang the test here
  // instead of failing it.
  EXPECT_FALSE(plat::ReadWholeFile(pipe, &bytes));
  EXPECT_FALSE(plat::ReadWholeFile(dir.path().string(), &bytes));
  EXPECT_EQ(plat::OpenRegularFile(pipe), -1);
  EXPECT_FALSE(plat::LoadArchiveFile(pipe, [](plat::Archive&) {}));
}

TEST(WholeFile, ReplacedFileKeepsItsModeUnlessForced) {
  pvtest::TempDir dir;
  const std::string path = (dir / "f").string();
  // No file exists yet, so the mode argument decides.
  ASSERT_TRUE(plat::WriteFileAtomically(path, std::string_view("a"), 0640));
  struct stat st;
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  // The file now exists, and its 0640 wins over the 0600 asked for.
  ASSERT_TRUE(plat::WriteFileAtomically(path, std::string_view("b"), 0600));
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  // The fourth argument makes the requested mode apply to an existing file too.
  ASSERT_TRUE(plat::WriteFileAtomically(path, std::string_view("c"), 0600, true));
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(pvtest::ReadFile(path), "c");
  std::vector<uint8_t> bytes;
  // The limit is inclusive: the file holds one byte, so 0 refuses it and 1 lets it through.
  EXPECT_FALSE(plat::ReadWholeFile(path, &bytes, 0));  // larger than allowed
  EXPECT_TRUE(plat::ReadWholeFile(path, &bytes, 1));
  EXPECT_EQ(bytes, std::vector<uint8_t>{'c'});
}

}  // namespace
