/*
 * Sets an account's archives that aren't synced to the cloud aside at sign-out and brings them
 * back at sign-in. An archive is held in two places: its entry in the client store under a key per
 * account and source, its body in a folder per account. Both directions move a body first and
 * record the entry afterwards, and an entry whose body wouldn't move isn't recorded as moved. A
 * body found already moved back counts as restored, so an interrupted restore can be run again.
 */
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

// Two shapes of key share this prefix: the account followed by a source's key word holds that
// source's entries, and the account followed by "told" is the mark that the user was informed.
constexpr std::string_view kHeldPrefix = "archives_held.";

// The account becomes one component of a path, so a separator, "." or ".." would lead out of the
// held folder. "a/b" is refused, while "a.b-1" passes.
bool folder_name(std::string_view account) {
  return !account.empty() && account != "." && account != ".." && std::ranges::all_of(account, [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.';
  });
}

// A missing key and bytes that don't decode both give an empty list, so callers can't tell the two
// apart.
std::vector<ArchiveEntry> held_entries(std::string_view account, ArchiveSource source) {
  const std::string* bytes = app_client_store::stored_bytes(held_archives_key(account, source));
  if (!bytes) return {};
  auto entries = decode_archive_entries(*bytes, source);
  return entries ? std::move(*entries) : std::vector<ArchiveEntry>{};
}

// Moves a held body back. A body already back and gone from the held folder
// counts as moved: a run that ended between the move and the write of the
// held key left it so.
bool body_moved(const std::filesystem::path& held_folder, const std::filesystem::path& bodies,
                const std::string& name) {
  if (move_archive_body(held_folder, bodies, name)) return true;
  // After the return expression has run, `ec` holds the outcome of the exists lookup: a file that
  // is simply absent leaves it clear, a lookup that failed sets it. A body whose old place can't
  // be checked therefore doesn't count as moved.
  std::error_code ec;
  return std::filesystem::is_regular_file(bodies / name, ec) &&
         !std::filesystem::exists(held_folder / name, ec) && !ec;
}

// Present once the user was told that held archives could not come back.
std::string held_told_key(std::string_view account) { return fmt::format("{}{}.told", kHeldPrefix, account); }

}  // namespace

std::string held_archives_key(std::string_view account, ArchiveSource source) {
  return fmt::format("{}{}.{}", kHeldPrefix, account, source_key_word(source));
}

// A sibling of the body folder: bodies in "data/bodies" are held in "data/bodies_held/<account>".
// An account that can't name a folder gives an empty path, on which both hold and restore stop
// before touching anything.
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
    // Starts from what is already held, so that holding twice adds to the list instead of
    // replacing it. With two held before, three device-only archives and one body that won't move,
    // the key ends with four entries and the count is two.
    std::vector<ArchiveEntry> held = held_entries(account, source);
    const std::size_t before = held.size();
    for (ArchiveEntry& entry : load_archive_entries(source)) {
      if (entry.cloud_synced) continue;
      // An archive an earlier version stored inline travels in its entry.
      if (!entry.body_file.empty() && !move_archive_body(bodies, held_folder, entry.body_file)) {
        veltra::log::logger("archives")->warn("sign-out: the body of archive {} could not be kept", entry.id);
        // Leaving the entry out keeps the held list from naming a body that isn't in the held
        // folder.
        continue;
      }
      held.push_back(std::move(entry));
    }
    // With nothing added, the stored list is already right and isn't written again.
    if (held.size() == before) continue;
    count += held.size() - before;
    app_client_store::set_encoded_value(held_archives_key(account, source), encode_archive_entries(held));
  }
  return count;
}

HeldRestore restore_held_archives(std::string_view account) {
  HeldRestore outcome;
  const std::filesystem::path held_folder = held_body_folder(account);
  if (held_folder.empty()) return outcome;
  const std::filesystem::path bodies = archive_body_folder();
  for (ArchiveSource source : kArchiveSources) {
    const std::string key = held_archives_key(account, source);
    std::vector<ArchiveEntry> held = held_entries(account, source);
    if (held.empty()) {
      app_client_store::remove_value(key);
      continue;
    }
    std::vector<ArchiveEntry> entries = load_archive_entries(source);
    std::vector<ArchiveEntry> still_held;
    // What was in the list before, so that growth beyond it is the number restored; restored
    // entries go after those already there.
    const std::size_t before = entries.size();
    for (ArchiveEntry& entry : held) {
      if (!entry.body_file.empty() && !body_moved(held_folder, bodies, entry.body_file)) {
        veltra::log::logger("archives")
            ->warn("sign-in: the body of held archive {} could not be moved back", entry.id);
        still_held.push_back(std::move(entry));
        continue;
      }
      entries.push_back(std::move(entry));
    }
    // The list names the moved bodies before the held key lets go of them.
    if (entries.size() > before) save_archive_entries(source, entries);
    outcome.restored += entries.size() - before;
    outcome.still_held += still_held.size();
    // Moving entries out of `held` leaves its size as it was, so it still counts the archives held
    // at the start. If three were held and one stays, the key is rewritten with that one; if all
    // three stay, it is left untouched.
    if (still_held.empty()) {
      app_client_store::remove_value(key);
    } else if (still_held.size() < held.size()) {
      app_client_store::set_encoded_value(key, encode_archive_entries(still_held));
    }
  }
  // The folder is shared by all sources, so it goes only when none of them still has a body in it.
  // The told mark goes too, so that a later failure is reported to the user again.
  if (outcome.still_held == 0) {
    app_client_store::remove_value(held_told_key(account));
    std::error_code ec;
    std::filesystem::remove_all(held_folder, ec);
  }
  return outcome;
}

// True on the first call for an account, false after that until a restore with nothing left over
// removes the mark. The key's presence is what is tested, not its value.
bool tell_of_held_archives_once(std::string_view account) {
  const std::string key = held_told_key(account);
  if (app_client_store::stored_bytes(key)) return false;
  app_client_store::set_encoded_value(key, {});
  return true;
}

}  // namespace tavik::archives
