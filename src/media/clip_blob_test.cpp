#include "src/media/clip_blob.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "src/media/media_blob.h"

namespace tavik::media {
namespace {

namespace fs = std::filesystem;

RgbaFrame filled(std::uint8_t value, std::uint32_t width, std::uint32_t height) {
  return RgbaFrame{PixelBuffer::filled(std::size_t{width} * height * 4, value), width, height};
}

std::uint32_t word(const std::string& bytes, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= std::uint32_t{static_cast<std::uint8_t>(bytes[at + i])} << (8 * i);
  return v;
}

TEST(ClipBlob, TwoFramesOfFourByTwoMakeEightyFourBytesHeaderFirst) {
  const std::vector<RgbaFrame> frames = {filled(1, 4, 2), filled(2, 4, 2)};
  const std::string blob = build_clip_blob(4, 2, 24000, 1001, frames);
  ASSERT_EQ(blob.size(), 84u);
  EXPECT_EQ(word(blob, 0), 2u);
  EXPECT_EQ(word(blob, 4), 4u);
  EXPECT_EQ(word(blob, 8), 2u);
  EXPECT_EQ(word(blob, 12), 24000u);
  EXPECT_EQ(word(blob, 16), 1001u);
  EXPECT_EQ(blob[20], 1);
  EXPECT_EQ(blob[20 + 31], 1);
  EXPECT_EQ(blob[20 + 32], 2) << "frames follow in decode order";
  EXPECT_EQ(build_clip_blob(4, 2, 1, 1, {}).size(), 20u);
}

class ClipBlobWrite : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/clip_blob_test_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    folder_ = pattern;
  }
  void TearDown() override {
    ::chmod(folder_.c_str(), 0700);
    fs::remove_all(folder_);
  }
  fs::path folder_;
};

TEST_F(ClipBlobWrite, StoresTheBytesUnderItsNameInTheFolder) {
  auto file = write_clip_blob_as(folder_, "0123456789abcdef0123456789abcdef", "blob bytes");
  ASSERT_TRUE(file) << file.error().text;
  EXPECT_EQ(file->name, "0123456789abcdef0123456789abcdef");
  EXPECT_EQ(file->path, folder_ / file->name);
  EXPECT_EQ(read_media_blob(folder_, file->name).value(), "blob bytes");
}

TEST_F(ClipBlobWrite, ARefusedNameWritesNothing) {
  for (std::string name : {std::string("../x"), std::string(), std::string(65, 'a'), std::string("abcg")}) {
    auto file = write_clip_blob_as(folder_, name, "x");
    ASSERT_FALSE(file) << name;
    EXPECT_EQ(file.error().kind, ClipBlobWriteError::Kind::NameRejected);
    EXPECT_EQ(file.error().status_text(), "bridge id rejected");
  }
  EXPECT_TRUE(fs::is_empty(folder_));
}

TEST_F(ClipBlobWrite, AFailedWriteGivesTheSystemText) {
  auto missing = write_clip_blob_as(folder_ / "gone", "ab", "x");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().kind, ClipBlobWriteError::Kind::WriteFailed);
  EXPECT_EQ(missing.error().status_text(), "bridge write failed: No such file or directory");
}

TEST(ClipBlobWriteFresh, NamesEachBlobWithAFreshNonceInTheBridgeFolder) {
  auto first = write_clip_blob("one");
  auto second = write_clip_blob("two");
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->name.size(), 32u);
  EXPECT_NE(first->name, second->name);
  EXPECT_EQ(first->path.parent_path(), app_media_bridge_dir());
  EXPECT_EQ(read_media_blob(app_media_bridge_dir(), second->name).value(), "two");
  fs::remove(first->path);
  fs::remove(second->path);
}

}  // namespace
}  // namespace tavik::media
