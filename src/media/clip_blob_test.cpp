/*
 * Runs the clip writer against real files and reads them back through read_media_blob. Most cases
 * use a temporary folder of their own, where counting the directory entries shows stray files as
 * well as missing ones. They cover a finished clip, refused names, writes that fail at the start
 * or part way, and a writer dropped before its header. The last case works in the program's real
 * blob folder and so has to delete its own files.
 */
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
  // Widened before multiplying, so the byte count is not worked out in 32 bits; 4 × 2 pixels give
  // 32 bytes.
  return RgbaFrame{PixelBuffer::filled(std::size_t{width} * height * 4, value), width, height};
}

std::uint32_t word(const std::string& bytes, std::size_t at) {
  std::uint32_t v = 0;
  // The byte is made unsigned first: where char is signed, the 0xc0 that starts 24000 would
  // otherwise fill the upper bits with ones.
  for (int i = 0; i < 4; ++i) v |= std::uint32_t{static_cast<std::uint8_t>(bytes[at + i])} << (8 * i);
  return v;
}

TEST(ClipBlob, TheHeaderHoldsTheFrameCountSizeAndRate) {
  const std::string header = clip_blob_header({4, 2, 24000, 1001}, 2);
  ASSERT_EQ(header.size(), 20u);
  EXPECT_EQ(word(header, 0), 2u);
  EXPECT_EQ(word(header, 4), 4u);
  EXPECT_EQ(word(header, 8), 2u);
  EXPECT_EQ(word(header, 12), 24000u);
  EXPECT_EQ(word(header, 16), 1001u);
  EXPECT_EQ(clip_frame_blob_name("ab", 0), "ab00000000");
  EXPECT_EQ(clip_frame_blob_name("ab", 0x1f), "ab0000001f");
}

class ClipBlobWrite : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the folder's final name over the X's, so this must be a writable array and is
    // copied only afterwards.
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

// 32 hexadecimal digits, which with a frame's 8 stay under the limit of 64.
constexpr const char* kName = "0123456789abcdef0123456789abcdef";

TEST_F(ClipBlobWrite, WritesTheHeaderAndEachFrameUnderItsOwnNameAndDeletesThemAll) {
  const std::vector<RgbaFrame> frames = {filled(1, 4, 2), filled(2, 4, 2)};
  auto files = write_clip_blobs_as(folder_, kName, {4, 2, 30, 1}, frames);
  ASSERT_TRUE(files) << files.error().text;
  EXPECT_EQ(*files, (ClipBlobFiles{folder_, kName, 2}));
  EXPECT_EQ(read_media_blob(folder_, kName).value(), clip_blob_header({4, 2, 30, 1}, 2));
  EXPECT_EQ(read_media_blob(folder_, clip_frame_blob_name(kName, 0)).value(), std::string(32, '\1'));
  EXPECT_EQ(read_media_blob(folder_, clip_frame_blob_name(kName, 1)).value(), std::string(32, '\2'));
  // The header and two frames; a temporary file left by a write would make it four.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 3);

  delete_clip_blobs(*files);
  EXPECT_TRUE(fs::is_empty(folder_));
}

TEST_F(ClipBlobWrite, ARefusedNameWritesNothing) {
  // A name must leave room for a frame's eight digits within the 64 of a blob name.
  for (std::string name : {std::string("../x"), std::string(), std::string(57, 'a'), std::string(65, 'a'),
                           std::string("abcg")}) {
    // Refused in turn for characters that are not hexadecimal, for being empty, for 57 + 8 = 65,
    // for its own length and for the "g".
    auto file = write_clip_blobs_as(folder_, name, {1, 1, 1, 1}, {});
    ASSERT_FALSE(file) << name;
    EXPECT_EQ(file.error().kind, ClipBlobWriteError::Kind::NameRejected);
    EXPECT_EQ(file.error().status_text(), "bridge id rejected");
  }
  // The longest name that passes, 56 + 8 = 64; a clip without frames is still a valid header.
  EXPECT_TRUE(write_clip_blobs_as(folder_, std::string(56, 'a'), {1, 1, 1, 1}, {}));
}

TEST_F(ClipBlobWrite, AFailedWriteGivesTheSystemTextAndLeavesNoFile) {
  // The name is good and there are no frames, so it is the header's write that fails, on opening
  // the folder.
  auto missing = write_clip_blobs_as(folder_ / "gone", "ab", {1, 1, 1, 1}, {});
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().kind, ClipBlobWriteError::Kind::WriteFailed);
  EXPECT_EQ(missing.error().status_text(), "bridge write failed: No such file or directory");

  // The second frame cannot take its name: the first one goes again.
  fs::create_directory(folder_ / clip_frame_blob_name("ab", 1));
  // Frame 0 is written, frame 1 cannot be renamed over the directory, and frame 2 is never tried.
  const std::vector<RgbaFrame> frames = {filled(1, 1, 1), filled(2, 1, 1), filled(3, 1, 1)};
  auto blocked = write_clip_blobs_as(folder_, "ab", {1, 1, 1, 1}, frames);
  ASSERT_FALSE(blocked);
  EXPECT_EQ(blocked.error().kind, ClipBlobWriteError::Kind::WriteFailed);
  // The one entry left is the directory made above: frame 1 was not counted, so the clean-up did
  // not touch it.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
}

// The player's writer: a frame as it is decoded, the header last; dropped
// unfinished (a decode that fails part way), it deletes what it wrote.
TEST_F(ClipBlobWrite, AWriterDroppedBeforeItFinishesDeletesItsFrames) {
  {
    auto writer = ClipBlobWriter::open(folder_, "ab");
    ASSERT_TRUE(writer);
    ASSERT_TRUE(writer->add(filled(1, 2, 1)));
    ASSERT_TRUE(writer->add(filled(2, 2, 1)));
    EXPECT_EQ(writer->frame_count(), 2u);
    // Two frames and no header, which is written only by finish.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 2);
    // Both writers go at the end of this scope; the moved-to one deletes the frames, the other no
    // longer owns them.
    ClipBlobWriter moved = std::move(*writer);
  }
  EXPECT_TRUE(fs::is_empty(folder_));

  // Declared outside the scope so that the checks run after the writer's destructor, which must
  // leave finished files alone.
  std::expected<ClipBlobFiles, ClipBlobWriteError> files;
  {
    auto writer = ClipBlobWriter::open(folder_, "ab");
    ASSERT_TRUE(writer);
    ASSERT_TRUE(writer->add(filled(3, 2, 1)));
    files = writer->finish({2, 1, 30, 1});
  }
  ASSERT_TRUE(files) << files.error().text;
  EXPECT_EQ(*files, (ClipBlobFiles{folder_, "ab", 1}));
  EXPECT_EQ(read_media_blob(folder_, "ab").value(), clip_blob_header({2, 1, 30, 1}, 1));
  EXPECT_EQ(read_media_blob(folder_, clip_frame_blob_name("ab", 0)).value(), std::string(8, '\3'));
  delete_clip_blobs(*files);
  EXPECT_TRUE(fs::is_empty(folder_));
}

TEST(ClipBlobWriteFresh, NamesEachClipWithAFreshNonceInTheBridgeFolder) {
  // Both are open at once, so the names must differ before either has written a file.
  auto first = open_clip_blobs();
  auto second = open_clip_blobs();
  ASSERT_TRUE(first && second);
  ASSERT_TRUE(second->add(filled(7, 1, 1)));
  auto first_files = first->finish({1, 1, 1, 1});
  auto second_files = second->finish({1, 1, 1, 1});
  ASSERT_TRUE(first_files && second_files);
  EXPECT_EQ(first_files->name.size(), 32u);
  EXPECT_NE(first_files->name, second_files->name);
  EXPECT_EQ(first_files->folder, app_media_bridge_dir());
  // Read from the second clip, since the first was finished without frames.
  EXPECT_EQ(read_media_blob(app_media_bridge_dir(), clip_frame_blob_name(second_files->name, 0)).value(),
            std::string(4, '\7'));
  delete_clip_blobs(*first_files);
  delete_clip_blobs(*second_files);
  EXPECT_FALSE(fs::exists(first_files->folder / first_files->name));
}

}  // namespace
}  // namespace tavik::media
