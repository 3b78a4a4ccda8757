/*
 * Provides pixel memory in two ways: a plain allocation for each fill or copy, and slices cut one
 * after another from huge-page chunks for the arena. Either way a buffer holds a shared pointer to
 * the whole allocation beside a raw pointer to its own bytes, so the last owner frees it.
 */
#include "src/media/pixel_buffer.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace tavik::media {

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;
constexpr std::size_t kChunk = std::size_t{32} << 20;
constexpr std::size_t kAlignment = 64;

// `unit` must not be zero. Example: 100 with unit 64 gives 163 / 64 * 64 = 128.
std::size_t round_up(std::size_t size, std::size_t unit) { return (size + unit - 1) / unit * unit; }

// `size` bytes (a multiple of 2 MiB) on a 2 MiB boundary.
std::shared_ptr<std::uint8_t> huge_chunk(std::size_t size) {
  auto* bytes = static_cast<std::uint8_t*>(std::aligned_alloc(kHugePage, size));
  if (!bytes) throw std::bad_alloc();
  // Only advice: without huge pages the memory works the same, slower.
  ::madvise(bytes, size, MADV_HUGEPAGE);
  return std::shared_ptr<std::uint8_t>(bytes, [](std::uint8_t* p) { std::free(p); });
}

std::shared_ptr<std::uint8_t> plain_allocation(std::size_t size) {
  // malloc(0) may return null, which the next line would take for exhausted memory.
  auto* bytes = static_cast<std::uint8_t*>(std::malloc(std::max<std::size_t>(size, 1)));
  if (!bytes) throw std::bad_alloc();
  return std::shared_ptr<std::uint8_t>(bytes, [](std::uint8_t* p) { std::free(p); });
}

}  // namespace

PixelBuffer PixelBuffer::filled(std::size_t size, std::uint8_t value) {
  std::shared_ptr<std::uint8_t> bytes = plain_allocation(size);
  std::uint8_t* data = bytes.get();
  if (size > 0) std::memset(data, value, size);
  return PixelBuffer(std::move(bytes), data, size);
}

PixelBuffer::PixelBuffer(const PixelBuffer& other) : size_(other.size_) {
  chunk_ = plain_allocation(size_);
  data_ = chunk_.get();
  if (size_ > 0) std::memcpy(data_, other.data_, size_);
}

PixelBuffer& PixelBuffer::operator=(const PixelBuffer& other) {
  // The copy is made before the target changes, so a failed allocation leaves the old bytes in
  // place.
  if (this != &other) *this = PixelBuffer(other);
  return *this;
}

PixelBuffer PixelArena::allocate(std::size_t size) {
  // Even a size of 0 takes 64 bytes, and `used_` stays a multiple of 64, which keeps every slice
  // aligned.
  const std::size_t taken = round_up(std::max<std::size_t>(size, 1), kAlignment);
  // The tail of the old chunk is given up, and the chunk lives on through its buffers. With 12 MiB
  // frames two fit in 32 MiB; the third finds 8 MiB left and starts a new chunk.
  if (!chunk_ || capacity_ - used_ < taken) {
    capacity_ = round_up(std::max(taken, kChunk), kHugePage);
    chunk_ = huge_chunk(capacity_);
    used_ = 0;
  }
  std::uint8_t* data = chunk_.get() + used_;
  used_ += taken;
  return PixelBuffer(chunk_, data, size);
}

}  // namespace tavik::media
