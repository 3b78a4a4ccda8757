/*
 * Builds ZIP archives in memory as one growing string. build_zip writes each entry's local header,
 * name and data, and keeps a Written record of it; the central directory and the end record are
 * then written from those records. Both kinds of header get their common fields from one function,
 * so a declared lie appears the same in both. Sizes and offsets are cut to 32 bits and counts to
 * 16, with no ZIP64 records.
 */
#include "src/ui/archives/archive_files/testing/zip_builder.h"

#include <zlib.h>

#include <algorithm>
#include <stdexcept>

namespace tavik::archive_files::testing {

namespace {

// Low byte first, as ZIP stores its numbers, whatever the machine's own order; bits above 16 are
// dropped. Through put32, 0x04034b50 comes out as the bytes 50 4b 03 04.
void put16(std::string& out, std::uint32_t v) {
  out.push_back(static_cast<char>(v & 0xff));
  out.push_back(static_cast<char>((v >> 8) & 0xff));
}

void put32(std::string& out, std::uint32_t v) {
  put16(out, v & 0xffff);
  put16(out, v >> 16);
}

struct Written {
  // Points into the vector given to build_zip, which must outlive the record.
  const ZipEntry* entry;
  std::string compressed;
  std::uint32_t crc;
  // Where the entry's local header starts, counted from the start of the archive.
  std::uint32_t offset;
};

// From the flags to the extra field's length: what the local header and the
// central directory's entry both hold.
void put_shared_fields(std::string& out, const Written& w) {
  const ZipEntry& e = *w.entry;
  // Bit 0 of the flags marks an entry as encrypted. It is set without encrypting the data.
  put16(out, e.encrypted_flag ? 1 : 0);
  put16(out, e.deflate ? 8 : 0);
  put16(out, 0);
  // A DOS date packs the year since 1980, month and day as 7, 4 and 5 bits, so 0x21 is 1 January
  // 1980; a fixed date keeps the output the same from run to run.
  put16(out, 0x21);
  put32(out, w.crc);
  // The compressed size is the real one even when the uncompressed size below is declared falsely,
  // so a reader can still find where the data ends.
  put32(out, static_cast<std::uint32_t>(w.compressed.size()));
  put32(out, e.declared_size.value_or(static_cast<std::uint32_t>(e.data.size())));
  put16(out, static_cast<std::uint32_t>(e.name.size()));
  put16(out, 0);
}

// Deflates chunks fed one at a time.
class Deflater {
 public:
  Deflater() {
    // Negative window bits make zlib write a bare deflate stream with no header or trailer of its
    // own.
    if (deflateInit2(&z_, Z_BEST_SPEED, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
      throw std::runtime_error("deflateInit2");
  }
  ~Deflater() { deflateEnd(&z_); }
  void feed(const char* data, std::size_t size, bool last) {
    z_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
    z_.avail_in = static_cast<uInt>(size);
    char buffer[64 * 1024];
    int rc = Z_OK;
    // A full buffer may mean more output is waiting, so the loop goes on until deflate leaves
    // room. On the last chunk it also waits for Z_STREAM_END, without which the stream would lack
    // its end.
    do {
      z_.next_out = reinterpret_cast<Bytef*>(buffer);
      z_.avail_out = sizeof buffer;
      rc = deflate(&z_, last ? Z_FINISH : Z_NO_FLUSH);
      out.append(buffer, sizeof buffer - z_.avail_out);
    } while (z_.avail_out == 0 || (last && rc != Z_STREAM_END));
  }
  std::string out;

 private:
  z_stream z_{};
};

}  // namespace

std::string raw_deflate(const std::string& data) {
  Deflater d;
  d.feed(data.data(), data.size(), true);
  return std::move(d.out);
}

ZipEntry zero_filled_entry(std::string name, std::uint64_t size, std::uint32_t declared_size) {
  Deflater d;
  const std::string zeros(1 << 20, '\0');
  uLong crc = crc32(0, nullptr, 0);
  // One block of 1 MiB is fed again and again: 2.5 MiB takes two full chunks and a half one, and
  // the half one, where `done` reaches `size`, closes the stream.
  for (std::uint64_t done = 0; done < size;) {
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(zeros.size(), size - done));
    crc = crc32(crc, reinterpret_cast<const Bytef*>(zeros.data()), static_cast<uInt>(n));
    done += n;
    d.feed(zeros.data(), n, done == size);
  }
  ZipEntry entry;
  entry.name = std::move(name);
  entry.data = std::move(d.out);
  entry.declared_size = declared_size;
  entry.declared_crc = static_cast<std::uint32_t>(crc);
  entry.data_is_deflated = true;
  return entry;
}

std::string build_zip(const std::vector<ZipEntry>& entries) {
  std::string out;
  std::vector<Written> written;
  for (const ZipEntry& e : entries) {
    const std::string& name = e.name;
    // The offset is taken before the header is appended, so it points at the signature. Data that
    // is already deflated is copied as it is, and the checksum worked out here then covers the
    // deflated bytes; that is why such an entry needs its declared_crc.
    Written w{&e, e.data_is_deflated || !e.deflate ? e.data : raw_deflate(e.data),
              static_cast<std::uint32_t>(
                  crc32(0, reinterpret_cast<const Bytef*>(e.data.data()), static_cast<uInt>(e.data.size()))),
              static_cast<std::uint32_t>(out.size())};
    if (e.declared_crc) w.crc = *e.declared_crc;
    put32(out, 0x04034b50);
    put16(out, 20);
    put_shared_fields(out, w);
    out += name;
    out += w.compressed;
    written.push_back(std::move(w));
  }
  // For one stored entry "a" holding "hi", the local part is 30 + 1 + 2 bytes, so the directory
  // starts at 33; it takes 46 + 1 bytes, and the end record 22, which makes 102 in all.
  const auto directory_at = static_cast<std::uint32_t>(out.size());
  for (const Written& w : written) {
    const ZipEntry& e = *w.entry;
    put32(out, 0x02014b50);
    put16(out, 20);
    put16(out, 20);
    put_shared_fields(out, w);
    // Comment length, disk number and internal attributes, then the four bytes of external
    // attributes, all zero.
    put16(out, 0);
    put16(out, 0);
    put16(out, 0);
    put32(out, 0);
    put32(out, w.offset);
    out += e.name;
  }
  // Measured before the end record is appended, so that it counts the directory alone.
  const auto directory_size = static_cast<std::uint32_t>(out.size() - directory_at);
  put32(out, 0x06054b50);
  put16(out, 0);
  put16(out, 0);
  // The count is written twice: entries on this disk and entries in total, the same for an archive
  // in one piece.
  put16(out, static_cast<std::uint32_t>(written.size()));
  put16(out, static_cast<std::uint32_t>(written.size()));
  put32(out, directory_size);
  put32(out, directory_at);
  put16(out, 0);
  return out;
}

}  // namespace tavik::archive_files::testing
