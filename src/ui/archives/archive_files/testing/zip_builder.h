#pragma once
// ZIP files written byte by byte for the tests, the fuzz seeds and the
// benchmark, so that a test can also write what no archiver would: a header
// that lies about the size or the checksum, an encrypted flag, a cut end.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tavik::archive_files::testing {

struct ZipEntry {
  std::string name{};
  std::string data{};   // the entry's uncompressed bytes
  bool deflate = true;  // else stored
  // What the headers declare instead of the truth.
  std::optional<std::uint32_t> declared_size{};
  std::optional<std::uint32_t> declared_crc{};
  bool encrypted_flag = false;
  // `data` already holds the raw deflate stream (then declared_size and
  // declared_crc give the headers' values).
  bool data_is_deflated = false;
};

// A well-formed archive of these entries, in order (headers as declared).
std::string build_zip(const std::vector<ZipEntry>& entries);

// An entry whose deflated data inflates to `size` zero bytes, made without
// holding them all; its headers declare `declared_size` (and the true CRC).
ZipEntry zero_filled_entry(std::string name, std::uint64_t size, std::uint32_t declared_size);

// Raw deflate of `data` (no zlib header), as ZIP entries hold it.
std::string raw_deflate(const std::string& data);

}  // namespace tavik::archive_files::testing
