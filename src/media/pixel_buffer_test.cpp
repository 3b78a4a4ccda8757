/*
 * Checks the arena's slices for overlap, alignment and lifetime, then the deep copy and the fill.
 */
#include "src/media/pixel_buffer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace tavik::media {
namespace {

TEST(PixelArena, BuffersOfOneChunkDoNotOverlapAndOutliveTheArena) {
  std::vector<PixelBuffer> frames;
  {
    PixelArena arena;
    // 12 MiB frames: two chunks, the second started when the first is full.
    for (int i = 0; i < 4; ++i) frames.push_back(arena.allocate(std::size_t{12} << 20));
    // Takes 64 bytes of the second chunk, which had 8 MiB left; the 40 MiB request below then gets
    // a chunk of exactly its own size.
    frames.push_back(arena.allocate(0));
    frames.push_back(arena.allocate(std::size_t{40} << 20));  // larger than a chunk
  }
  // The arena is gone by now. All buffers are written before any is read, so an overlap would show
  // up as a later index inside an earlier buffer.
  for (std::size_t i = 0; i < frames.size(); ++i) {
    for (std::uint8_t& byte : frames[i]) byte = static_cast<std::uint8_t>(i);
  }
  for (std::size_t i = 0; i < frames.size(); ++i) {
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(frames[i].data()) % 64, 0u);
    for (std::size_t j = 0; j < frames[i].size(); j += 4096) ASSERT_EQ(frames[i][j], i) << i;
  }
  // The copy must stay readable after the chunk it was taken from is freed.
  const PixelBuffer copy = frames[1];
  frames.clear();
  EXPECT_EQ(copy.size(), std::size_t{12} << 20);
  EXPECT_EQ(copy[0], 1);
  EXPECT_EQ(PixelBuffer::filled(3, 7)[2], 7);
}

}  // namespace
}  // namespace tavik::media
