#include "src/ui/archives/archive_files/archive_extract.h"

#include <glib.h>
#include <libdeflate.h>
#include <zip.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include <fmt/format.h>

#include "src/models/utf8.h"
#include "src/models/white_space.h"

namespace tavik::archive_files {

namespace {

using archives::ArchiveSource;

constexpr std::string_view kTelegramZip =
    "Telegram exports use `result.json`, not a .zip. Open the export folder and upload the .json file "
    "directly.";
constexpr std::string_view kWeChatZip =
    "WeChat extracts are plain .txt files produced by a third-party tool such as MemoTrace / wechat-dump-rs "
    "/ "
    "iMazing. Open the extractor's output folder and upload the .txt file directly.";
constexpr std::string_view kNotText =
    "This file is not a chat transcript: too much of it is not text. Make sure you picked the exported "
    "chat.";
constexpr std::string_view kEmptyZip = "Couldn't open .zip: the file is empty, so it is not a zip archive.";
// A file that begins as a .zip does but whose end is missing or does not
// agree with its start: most often a download or copy cut short.
constexpr std::string_view kCutZip =
    "Couldn't open .zip: the file is damaged or incomplete. If it was downloaded or copied, do it again and "
    "pick the new file.";
constexpr std::string_view kLockedTranscript =
    "The chat inside this .zip is password-protected, so it can't be read. Export the chat again without "
    "a password.";
constexpr std::string_view kNoTranscript =
    "No `_chat.txt` (or other .txt) found inside the .zip. Make sure this is a WhatsApp chat export.";

std::string ascii_lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = g_ascii_tolower(c);
  return out;
}

std::string_view cut_at_last_dot(std::string_view name) {
  if (auto dot = name.rfind('.'); dot != std::string_view::npos) return name.substr(0, dot);
  return name;
}

std::string_view last_path_part(std::string_view name) {
  if (auto slash = name.rfind('/'); slash != std::string_view::npos) return name.substr(slash + 1);
  return name;
}

void strip_repeated(std::string_view& text, std::string_view prefix) {
  while (text.starts_with(prefix)) text.remove_prefix(prefix.size());
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Valid UTF-8 as the page's decoder gives it: one leading byte-order mark
// dropped.
std::expected<std::string, std::string> without_byte_order_mark(std::string bytes) {
  if (std::string_view(bytes).starts_with(kByteOrderMark)) bytes.erase(0, kByteOrderMark.size());
  return bytes;
}

struct ZipCloser {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct ZipFileCloser {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using ZipPtr = std::unique_ptr<zip_t, ZipCloser>;
using ZipFilePtr = std::unique_ptr<zip_file_t, ZipFileCloser>;

std::string error_text(zip_error_t* error) {
  const char* text = zip_error_strerror(error);
  return text != nullptr ? text : "unknown error";
}

std::expected<ZipPtr, std::string> open_zip(std::string_view bytes) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  if (source == nullptr) {
    std::string why = error_text(&error);
    zip_error_fini(&error);
    return std::unexpected(why);
  }
  zip_t* archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
  if (archive == nullptr) {
    zip_source_free(source);
    std::string why = error_text(&error);
    zip_error_fini(&error);
    return std::unexpected(why);
  }
  zip_error_fini(&error);
  return ZipPtr(archive);
}

// Whether the entry can be opened for reading: an encrypted one, or one of a
// compression the reader lacks, cannot.
bool entry_opens(zip_t* archive, zip_uint64_t index) {
  return ZipFilePtr(zip_fopen_index(archive, index, 0)) != nullptr;
}

bool entry_encrypted(zip_t* archive, zip_uint64_t index) {
  zip_stat_t stat;
  zip_stat_init(&stat);
  return zip_stat_index(archive, index, 0, &stat) == 0 && (stat.valid & ZIP_STAT_ENCRYPTION_METHOD) != 0 &&
         stat.encryption_method != ZIP_EM_NONE;
}

// The transcript entry: the first whose last path part is "_chat.txt", else
// the first ".txt"; none without either. An entry that cannot be opened is
// passed over for the next; `locked` tells whether one was passed over for
// a password.
std::optional<zip_uint64_t> transcript_entry(zip_t* archive, bool& locked) {
  std::optional<zip_uint64_t> fallback;
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const auto index = static_cast<zip_uint64_t>(i);
    const char* raw = zip_get_name(archive, index, 0);
    if (raw == nullptr) continue;
    const std::string_view name(raw);
    if (name.empty() || name.ends_with('/') || name.ends_with('\\')) continue;
    const std::string lower = ascii_lower(name);
    if (lower.starts_with("__macosx/")) continue;
    const bool transcript = last_path_part(lower) == "_chat.txt";
    if (!transcript && (fallback || !lower.ends_with(".txt"))) continue;
    if (!entry_opens(archive, index)) {
      locked = locked || entry_encrypted(archive, index);
      continue;
    }
    if (transcript) return index;
    fallback = index;
  }
  return fallback;
}

std::string zip_title(std::string_view picked_name, std::string_view entry_name) {
  std::string_view title = cut_at_last_dot(picked_name.empty() ? last_path_part(entry_name) : picked_name);
  for (std::string_view prefix :
       {"WhatsApp Chat with ", "WhatsApp Chat - ", "WhatsApp Chat ", "Whatsapp Chat - "})
    strip_repeated(title, prefix);
  std::string trimmed(models::trim_white_space(title));
  return trimmed.empty() ? "WhatsApp chat" : trimmed;
}

// The entry's bytes, and whether they are all well-formed UTF-8.
struct Inflated {
  std::string bytes;
  bool valid_utf8 = false;
};

// Checks the UTF-8 of bytes as they arrive, a chunk at a time while the
// chunk is still in the cache: a character cut by the chunk's end is checked
// again with the next one.
class Utf8Follower {
 public:
  void follow(std::string_view bytes) {
    if (!valid_) return;
    const std::string_view fresh = bytes.substr(checked_);
    const std::size_t prefix = models::valid_utf8_prefix(fresh);
    checked_ += prefix;
    const std::string_view rest = fresh.substr(prefix);
    // Anything but the start of a character cut by the chunk's end is the
    // end of validity.
    if (rest.size() >= 4 || models::ill_formed_prefix_length(rest) != rest.size()) valid_ = false;
  }
  bool valid(std::size_t size) const { return valid_ && checked_ == size; }

 private:
  std::size_t checked_ = 0;
  bool valid_ = true;
};

std::unexpected<std::string> decompress_failed(std::string_view why) {
  return std::unexpected(fmt::format("Couldn't decompress zip entry: {}", why));
}

// A deflated entry whose sizes and checksum the directory gives, inflated
// whole: its compressed bytes taken out as they are, then one pass of
// libdeflate into the text's own buffer of the announced size (an entry
// that inflates to more fails as soon as the buffer is full), then its
// checksum and the UTF-8 check over the text. The whole-buffer inflater
// runs about twice as fast as the streaming one behind zip_fread.
std::expected<Inflated, std::string> inflate_whole(zip_t* archive, zip_uint64_t index,
                                                   const zip_stat_t& stat) {
  ZipFilePtr file(zip_fopen_index(archive, index, ZIP_FL_COMPRESSED));
  if (!file) return std::unexpected(fmt::format("Couldn't read zip entry: {}", zip_strerror(archive)));
  std::string compressed;
  std::string error;
  const auto compressed_size = static_cast<std::size_t>(stat.comp_size);
  compressed.resize_and_overwrite(compressed_size, [&](char* buffer, std::size_t) -> std::size_t {
    std::size_t filled = 0;
    while (filled < compressed_size) {
      const zip_int64_t n = zip_fread(file.get(), buffer + filled, compressed_size - filled);
      if (n < 0) {
        error = zip_file_strerror(file.get());
        return 0;
      }
      if (n == 0) break;
      filled += static_cast<std::size_t>(n);
    }
    return filled;
  });
  if (!error.empty()) return decompress_failed(error);
  if (compressed.size() != compressed_size)
    return decompress_failed("the entry is shorter than its header says");

  std::unique_ptr<libdeflate_decompressor, decltype(&libdeflate_free_decompressor)> inflater(
      libdeflate_alloc_decompressor(), &libdeflate_free_decompressor);
  if (!inflater) return decompress_failed("out of memory");
  const auto size = static_cast<std::size_t>(stat.size);
  Inflated out;
  libdeflate_result result = LIBDEFLATE_SUCCESS;
  out.bytes.resize_and_overwrite(size, [&](char* buffer, std::size_t) -> std::size_t {
    std::size_t inflated = 0;
    result = libdeflate_deflate_decompress(inflater.get(), compressed.data(), compressed.size(), buffer, size,
                                           &inflated);
    return result == LIBDEFLATE_SUCCESS ? inflated : 0;
  });
  if (result == LIBDEFLATE_INSUFFICIENT_SPACE)
    return decompress_failed("the entry is longer than its header says");
  if (result != LIBDEFLATE_SUCCESS) return decompress_failed("invalid or incomplete deflate data");
  if (out.bytes.size() != size) return decompress_failed("the entry is shorter than its header says");
  if (libdeflate_crc32(0, out.bytes.data(), out.bytes.size()) != stat.crc)
    return decompress_failed("CRC error");
  Utf8Follower utf8;
  utf8.follow(out.bytes);
  out.valid_utf8 = utf8.valid(out.bytes.size());
  return out;
}

std::expected<Inflated, std::string> inflate_entry(zip_t* archive, zip_uint64_t index,
                                                   const zip_stat_t& stat) {
  constexpr zip_uint64_t kWhole = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_CRC | ZIP_STAT_COMP_METHOD;
  // A deflate stream is never much longer than what it inflates to (stored
  // blocks add 5 bytes in 65,535): a directory that says otherwise is read
  // through the streaming path, which allocates nothing on its word.
  const bool plausible =
      (stat.valid & kWhole) == kWhole && stat.comp_size <= stat.size + stat.size / 1024 + 64;
  if (plausible && stat.comp_method == ZIP_CM_DEFLATE) return inflate_whole(archive, index, stat);
  const auto failed = decompress_failed;
  ZipFilePtr file(zip_fopen_index(archive, index, 0));
  if (!file) return std::unexpected(fmt::format("Couldn't read zip entry: {}", zip_strerror(archive)));
  // Chunks small enough to stay in the cache between the checksum that
  // libzip computes over each and the UTF-8 check here.
  constexpr std::size_t kChunk = 256 * 1024;
  Utf8Follower utf8;
  Inflated out;
  if ((stat.valid & ZIP_STAT_SIZE) != 0) {
    // Inflated straight into the text's own buffer: its size is known (and
    // below the limit, checked by the caller).
    const auto size = static_cast<std::size_t>(stat.size);
    std::string error;
    out.bytes.resize_and_overwrite(size, [&](char* buffer, std::size_t) -> std::size_t {
      std::size_t filled = 0;
      while (filled < size) {
        const zip_int64_t n = zip_fread(file.get(), buffer + filled, std::min(kChunk, size - filled));
        if (n < 0) {
          error = zip_file_strerror(file.get());
          return 0;
        }
        if (n == 0) break;
        filled += static_cast<std::size_t>(n);
        utf8.follow(std::string_view(buffer, filled));
      }
      return filled;
    });
    if (!error.empty()) return failed(error);
    // Every byte the header promised must have come, and no more.
    if (out.bytes.size() != size) return failed("the entry is shorter than its header says");
    char extra = 0;
    const zip_int64_t more = zip_fread(file.get(), &extra, 1);
    if (more < 0) return failed(zip_file_strerror(file.get()));
    if (more > 0) return failed("the entry is longer than its header says");
  } else {
    std::string chunk(kChunk, '\0');
    for (;;) {
      const zip_int64_t n = zip_fread(file.get(), chunk.data(), chunk.size());
      if (n < 0) return failed(zip_file_strerror(file.get()));
      if (n == 0) break;
      if (out.bytes.size() + static_cast<std::size_t>(n) > kMaxZipEntryBytes)
        return failed("the data inflates to more than 200 MB");
      out.bytes.append(chunk.data(), static_cast<std::size_t>(n));
      utf8.follow(out.bytes);
    }
  }
  out.valid_utf8 = utf8.valid(out.bytes.size());
  return out;
}

std::expected<ExtractedText, std::string> extract_zip(const PickedFile& file) {
  // The reader takes no bytes at all for a zip of no entries.
  if (file.content.empty()) return std::unexpected(std::string(kEmptyZip));
  auto archive = open_zip(file.content);
  if (!archive && std::string_view(file.content).starts_with(std::string_view("PK\x03\x04", 4)))
    return std::unexpected(std::string(kCutZip));
  if (!archive) return std::unexpected("Couldn't open .zip: " + archive.error());
  zip_t* zip = archive->get();
  bool locked = false;
  const auto index = transcript_entry(zip, locked);
  if (!index) return std::unexpected(std::string(locked ? kLockedTranscript : kNoTranscript));
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat_index(zip, *index, 0, &stat) != 0)
    return std::unexpected(fmt::format("Couldn't read zip entry: {}", zip_strerror(zip)));
  if ((stat.valid & ZIP_STAT_SIZE) != 0 && stat.size > kMaxZipEntryBytes) {
    const auto megabytes = static_cast<long long>(std::llround(static_cast<double>(stat.size) / 1048576.0));
    return std::unexpected(
        fmt::format("This .zip's chat file claims to be {} MB uncompressed \u2014 too large to be a real "
                    "chat export (limit "
                    "200 MB). Refusing to decompress it.",
                    megabytes));
  }
  auto inflated = inflate_entry(zip, *index, stat);
  if (!inflated) return std::unexpected(inflated.error());
  auto text = inflated->valid_utf8 ? without_byte_order_mark(std::move(inflated->bytes))
                                   : transcript_text(std::move(inflated->bytes));
  if (!text) return std::unexpected(std::move(text.error()));
  return ExtractedText{std::move(*text), zip_title(file.name, zip_get_name(zip, *index, 0))};
}

}  // namespace

std::string archive_title(ArchiveSource source, std::string_view name, bool is_zip) {
  if (is_zip) return zip_title(name, "");
  switch (source) {
    case ArchiveSource::WhatsApp: {
      std::string_view title = cut_at_last_dot(name);
      strip_repeated(title, "WhatsApp Chat with ");
      return title.empty() ? "WhatsApp chat" : std::string(title);
    }
    case ArchiveSource::Telegram:
      return "Telegram export";
    case ArchiveSource::WeChat: {
      const std::string_view title = cut_at_last_dot(name);
      return models::trim_white_space(title).empty() ? "WeChat chat" : std::string(title);
    }
  }
  return "";
}

std::expected<std::string, std::string> transcript_text(std::string bytes, std::size_t limit) {
  const std::size_t start = std::string_view(bytes).starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
  std::string_view rest = std::string_view(bytes).substr(start);
  std::size_t valid = models::valid_utf8_prefix(rest);
  if (valid == rest.size()) return without_byte_order_mark(std::move(bytes));
  std::string out;
  out.reserve(std::min(rest.size() + rest.size() / 8, limit));
  for (;;) {
    out.append(rest.substr(0, valid));
    rest.remove_prefix(valid);
    if (rest.empty()) break;
    out.append("\xEF\xBF\xBD");
    rest.remove_prefix(models::ill_formed_prefix_length(rest));
    if (out.size() > limit) return std::unexpected(std::string(kNotText));
    valid = models::valid_utf8_prefix(rest);
  }
  if (out.size() > limit) return std::unexpected(std::string(kNotText));
  return out;
}

std::expected<ExtractedText, std::string> extract_archive_text(ArchiveSource source, PickedFile file) {
  if (!file.is_zip) {
    std::string title = archive_title(source, file.name, false);
    return ExtractedText{std::move(file.content), std::move(title)};
  }
  if (auto refused = zip_refusal(source)) return std::unexpected(std::move(*refused));
  return extract_zip(file);
}

std::optional<std::string> zip_refusal(ArchiveSource source) {
  switch (source) {
    case ArchiveSource::Telegram:
      return std::string(kTelegramZip);
    case ArchiveSource::WeChat:
      return std::string(kWeChatZip);
    case ArchiveSource::WhatsApp:
      break;
  }
  return std::nullopt;
}

}  // namespace tavik::archive_files
