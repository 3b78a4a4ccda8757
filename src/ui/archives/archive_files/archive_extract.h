#pragma once
// Taking the chat transcript out of a picked export file: the text of a
// WhatsApp .zip's transcript entry, or the text of a picked text file as it
// is, with the title the import offers as the archive's name. Pure: it runs
// on the worker pool (veltra::blocking), and a hostile file ends as an error
// text, never as a crash or an unbounded allocation.

#include <cstddef>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "src/ui/archives/archive_records.h"

namespace tavik::archive_files {

// The most a .zip's transcript entry may inflate to (200 MiB).
inline constexpr std::size_t kMaxZipEntryBytes = 209'715'200;

// A file the user picked: its name and either its text or its ZIP bytes.
struct PickedFile {
  std::string name;
  bool is_zip = false;
  std::string content;
  bool operator==(const PickedFile&) const = default;
};

struct ExtractedText {
  std::string text;  // valid UTF-8 for a .zip; a text file's text as it came
  std::string title;
  bool operator==(const ExtractedText&) const = default;
};

// The text of a transcript's bytes as the page's decoder (the web's UTF-8
// decode) reads a picked file, so that both roads of a pick read alike: one
// leading byte-order mark dropped, and each maximal ill-formed subsequence
// replaced by one U+FFFD. A repair that would pass `limit` is refused (a
// stray byte grows to three), so no transcript ever takes more than the
// entry limit.
std::expected<std::string, std::string> transcript_text(std::string bytes,
                                                        std::size_t limit = kMaxZipEntryBytes);

// A .zip is WhatsApp's only (the other sources are refused with a text that
// says which file to pick): its entry whose last path part is "_chat.txt",
// else its first ".txt" entry, never a directory or a "__MACOSX/" copy; the
// entry is inflated in chunks and refused beyond kMaxZipEntryBytes whatever
// its header declares; its bytes are read by transcript_text. An empty file
// is said to be empty. A text file's text is passed on unchanged.
std::expected<ExtractedText, std::string> extract_archive_text(archives::ArchiveSource source,
                                                               PickedFile file);

// Why a .zip of this source is refused whatever it holds (Telegram and
// WeChat export no .zip), or nothing for WhatsApp. Said before any size.
std::optional<std::string> zip_refusal(archives::ArchiveSource source);

// The title offered for a picked file's name (for a .zip with no name, the
// chosen entry's last path part).
std::string archive_title(archives::ArchiveSource source, std::string_view name, bool is_zip);

}  // namespace tavik::archive_files
