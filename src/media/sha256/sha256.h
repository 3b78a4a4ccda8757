#pragma once
// SHA-256 from the system's libcrypto, loaded at the first hash instead of at
// every start: the loader would otherwise map and bind the whole library
// before main. The library's one-shot `SHA256` (openssl/sha.h) resolves here
// too, so a caller of it pays the load only when it hashes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tavik::sha256 {

// A SHA-256 fed a piece at a time: the pieces may be cut anywhere, and the
// digest is that of their bytes one after another.
class Sha256Stream {
 public:
  Sha256Stream();
  ~Sha256Stream();
  Sha256Stream(Sha256Stream&& other) noexcept;
  Sha256Stream& operator=(Sha256Stream&& other) noexcept;
  Sha256Stream(const Sha256Stream&) = delete;
  Sha256Stream& operator=(const Sha256Stream&) = delete;

  void update(std::string_view bytes);
  // The bytes fed since the start.
  std::uint64_t size() const { return size_; }
  // The digest of the bytes fed, as 64 lower-case hexadecimal digits; the
  // stream then starts over, empty.
  std::string finish_hex();

 private:
  void* context_ = nullptr;  // the library's digest context
  std::uint64_t size_ = 0;
};

// The digest of `bytes` as 64 lower-case hexadecimal digits.
std::string sha256_hex(std::string_view bytes);

// Bytes as lower-case hexadecimal digits, two a byte.
std::string to_hex(const unsigned char* bytes, std::size_t size);

}  // namespace tavik::sha256
