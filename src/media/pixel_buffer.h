#pragma once
// The bytes of decoded pictures. A clip keeps every frame in memory at once
// (300 frames of 720p are 1.1 GB), and touching fresh memory a 4 KiB page at
// a time costs more than decoding into it; so the frames of one clip are
// carved out of large chunks placed on 2 MiB boundaries and offered huge
// pages (PixelArena). A chunk lives while any buffer carved from it does.

#include <cstddef>
#include <cstdint>
#include <memory>

namespace tavik::media {

class PixelBuffer {
 public:
  PixelBuffer() = default;
  // `size` bytes, each `value`, in an allocation of their own.
  static PixelBuffer filled(std::size_t size, std::uint8_t value);

  // Copies are deep, into an allocation of their own.
  PixelBuffer(const PixelBuffer& other);
  PixelBuffer& operator=(const PixelBuffer& other);
  PixelBuffer(PixelBuffer&&) noexcept = default;
  PixelBuffer& operator=(PixelBuffer&&) noexcept = default;

  std::uint8_t* data() { return data_; }
  const std::uint8_t* data() const { return data_; }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  std::uint8_t& operator[](std::size_t i) { return data_[i]; }
  std::uint8_t operator[](std::size_t i) const { return data_[i]; }
  std::uint8_t* begin() { return data_; }
  std::uint8_t* end() { return data_ + size_; }
  const std::uint8_t* begin() const { return data_; }
  const std::uint8_t* end() const { return data_ + size_; }

 private:
  friend class PixelArena;
  PixelBuffer(std::shared_ptr<std::uint8_t> chunk, std::uint8_t* data, std::size_t size)
      : chunk_(std::move(chunk)), data_(data), size_(size) {}

  std::shared_ptr<std::uint8_t> chunk_;
  std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
};

// Hands out buffers (not initialised) from chunks of at least 32 MiB. One
// per clip; not thread-safe.
class PixelArena {
 public:
  PixelBuffer allocate(std::size_t size);

 private:
  std::shared_ptr<std::uint8_t> chunk_;
  std::size_t used_ = 0;
  std::size_t capacity_ = 0;
};

}  // namespace tavik::media
