/*
 * Answers for a source's names and store keys from one table, which is also searched to turn a
 * name or byte back into a source.
 */
#include "src/ui/archives/archive_records.h"

namespace tavik::archives {

namespace {

struct SourceRow {
  ArchiveSource source;
  std::string_view name;
  std::string_view key_word;
};

// The rows must stand in the order of the enum's values, because row_of and source_from_byte index
// by position.
constexpr std::array<SourceRow, 3> kRows{{{ArchiveSource::WhatsApp, "WhatsApp", "whatsapp"},
                                          {ArchiveSource::Telegram, "Telegram", "telegram"},
                                          {ArchiveSource::WeChat, "WeChat", "wechat"}}};

// The remainder keeps the index inside the table: a value of 3 cast to the enum would read row 0.
const SourceRow& row_of(ArchiveSource source) {
  return kRows[static_cast<std::size_t>(source) % kRows.size()];
}

}  // namespace

std::string_view source_name(ArchiveSource source) { return row_of(source).name; }

std::string_view source_key_word(ArchiveSource source) { return row_of(source).key_word; }

std::optional<ArchiveSource> source_from_name(std::string_view name) {
  for (const auto& row : kRows) {
    if (row.name == name) return row.source;
  }
  return std::nullopt;
}

// Unlike row_of, this refuses 3 and above instead of wrapping round.
std::optional<ArchiveSource> source_from_byte(std::uint8_t byte) {
  if (byte >= kRows.size()) return std::nullopt;
  return kRows[byte].source;
}

std::string archive_list_key(ArchiveSource source) {
  return std::string("app.chat.archives.").append(source_key_word(source));
}

std::string imported_files_key(ArchiveSource source) {
  return std::string("app.chat.archives_imported.").append(source_key_word(source));
}

std::string cloud_index_key(ArchiveSource source) {
  return std::string("app.chat.archives_cloud_index.").append(source_key_word(source));
}

}  // namespace tavik::archives
