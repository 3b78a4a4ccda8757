#include "src/ui/archives/archive_hold.h"

#include <fmt/format.h>

#include <algorithm>
#include <system_error>
#include <utility>
#include <vector>

#include "client_store/store_map.h"
#include "client_store/typed_access.h"
#include "src/ui/archives/archive_bodies.h"
#include "src/ui/archives/archive_store.h"
#include "veltra/logging.h"

namespace tavik::archives {

namespace {

constexpr std::string_view kHeldPrefix = "archives_held.";

bool folder_name(std::string_view account) {
  return !account.empty() && account != "." && account != ".." && std::ranges::all_of(account, [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.';
  });
}

std::vector<ArchiveEntry> held_entries(std::string_view account, ArchiveSource source) {
  const std::string* bytes = app_client_store::stored_bytes(held_archives_key(account, source));
  if (!bytes) return {};
  auto entries = decode_archive_entries(*bytes, source);
  return entries ? std::move(*entries) : std::vector<ArchiveEntry>{};
}

}  // namespace

std::string held_archives_key(std::string_view account, ArchiveSource source) {
  return fmt::format("{}{}.{}", kHeldPrefix, account, source_key_word(source));
}

std::filesystem::path held_body_folder(std::string_view account) {
  if (!folder_name(account)) return {};
  const std::filesystem::path bodies = archive_body_folder();
  return bodies.parent_path() / (bodies.filename().string() + "_held") / std::string(account);
}

std::size_t hold_device_only_archives(std::string_view account) {
  const std::filesystem::path held_folder = held_body_folder(account);
  if (held_folder.empty()) return 0;
  const std::filesystem::path bodies = archive_body_folder();
  std::size_t count = 0;
  for (ArchiveSource source : kArchiveSources) {
    std::vector<ArchiveEntry> held = held_entries(account, source);
    const std::size_t before = held.size();
    for (ArchiveEntry& entry : load_archive_entries(source)) {
      if (entry.cloud_synced) continue;
      // An archive an earlier version stored inline travels in its entry.
      if (!entry.body_file.empty() && !move_archive_body(bodies, held_folder, entry.body_file)) {
        veltra::log::logger("archives")->warn("sign-out: the body of archive {} could not be kept", entry.id);
        continue;
      }
      held.push_back(std::move(entry));
    }
    if (held.size() == before) continue;
    count += held.size() - before;
    app_client_store::set_encoded_value(held_archives_key(account, source), encode_archive_entries(held));
  }
  return count;
}

std::size_t restore_held_archives(std::string_view account) {
  const std::filesystem::path held_folder = held_body_folder(account);
  if (held_folder.empty()) return 0;
  const std::filesystem::path bodies = archive_body_folder();
  std::size_t count = 0;
  for (ArchiveSource source : kArchiveSources) {
    const std::string key = held_archives_key(account, source);
    std::vector<ArchiveEntry> held = held_entries(account, source);
    app_client_store::remove_value(key);
    if (held.empty()) continue;
    std::vector<ArchiveEntry> entries = load_archive_entries(source);
    for (ArchiveEntry& entry : held) {
      if (!entry.body_file.empty() && !move_archive_body(held_folder, bodies, entry.body_file)) continue;
      entries.push_back(std::move(entry));
      ++count;
    }
    save_archive_entries(source, entries);
  }
  std::error_code ec;
  std::filesystem::remove_all(held_folder, ec);
  return count;
}

}  // namespace tavik::archives
