/*
 * Turns group previews from two sources, the local store and server snapshots, into entries that
 * meet the same rules, or into nothing. Loading refills each entry's channel revisions through
 * record_channel_revision, where the larger revision wins and the channel limit is kept. An entry
 * marked empty is rebuilt from scratch, so message fields stored beside the flag are dropped.
 */
#include "src/ui/group_previews/group_preview_state.h"

#include <algorithm>
#include <utility>

#include "client_store/typed_access.h"
#include "src/models/white_space.h"

namespace tavik::group_previews {

namespace {

// Trimming serves only this test; ids are stored with their white space.
bool blank(std::string_view text) { return models::trim_white_space(text).empty(); }

std::optional<GroupPreviewStateEntry> load_entry(const GroupPreviewStateEntry& stored) {
  if (stored.authorization_epoch() < 0 || stored.channel_revision() < 0) return std::nullopt;
  // A scratch entry collects the revisions, so repeated and invalid rows are filtered out before
  // the list replaces the stored one.
  GroupPreviewStateEntry entry;
  for (const GroupPreviewChannelRevision& r : stored.channel_revisions()) {
    // Stops once 1024 channels are held, so no row of this loop sets off the dropping in
    // record_channel_revision.
    if (static_cast<std::size_t>(entry.channel_revisions_size()) >= kMaxChannelRevisions) break;
    record_channel_revision(entry, r.channel_id(), r.revision());
  }
  if (stored.empty()) {
    GroupPreviewStateEntry out = empty_preview(stored.authorization_epoch());
    *out.mutable_channel_revisions() = std::move(*entry.mutable_channel_revisions());
    out.set_sync_required(stored.sync_required());
    return out;
  }
  if (blank(stored.channel_id()) || stored.channel_revision() < 1 || stored.message_id() < 1 ||
      stored.ts_ms() < 1)
    return std::nullopt;
  GroupPreviewStateEntry out = stored;
  *out.mutable_channel_revisions() = std::move(*entry.mutable_channel_revisions());
  // Recorded last, when `out` already has its channel id and the filtered list. If that list is
  // full and lacks this channel, another channel is dropped to make room.
  record_channel_revision(out, stored.channel_id(), stored.channel_revision());
  return out;
}

}  // namespace

GroupPreviewStateMap load_group_preview_state() {
  const auto stored = app_client_store::get_value<GroupPreviewStateMap>(kGroupPreviewStateKey);
  GroupPreviewStateMap loaded;
  if (!stored) return loaded;
  for (const auto& [group_id, entry] : stored->entries()) {
    if (blank(group_id)) continue;
    // A refused entry is left out alone; the other groups still load.
    if (auto kept = load_entry(entry)) (*loaded.mutable_entries())[group_id] = std::move(*kept);
  }
  return loaded;
}

void store_group_preview_state(const GroupPreviewStateMap& state) {
  app_client_store::set_value(kGroupPreviewStateKey, state);
}

GroupPreviewStateEntry empty_preview(std::int64_t authorization_epoch) {
  GroupPreviewStateEntry entry;
  entry.set_authorization_epoch(authorization_epoch);
  entry.set_empty(true);
  return entry;
}

GroupPreviewStateEntry sync_required_placeholder(
    std::int64_t authorization_epoch,
    const google::protobuf::RepeatedPtrField<GroupPreviewChannelRevision>& channel_revisions) {
  GroupPreviewStateEntry entry = empty_preview(authorization_epoch);
  // The entry is marked empty as well, so load_entry takes its empty branch after a restart and
  // keeps both this flag and the revisions.
  entry.set_sync_required(true);
  *entry.mutable_channel_revisions() = channel_revisions;
  return entry;
}

bool record_channel_revision(GroupPreviewStateEntry& entry, const std::string& channel_id,
                             std::int64_t revision) {
  if (revision < 1 || blank(channel_id)) return false;
  auto* revisions = entry.mutable_channel_revisions();
  const auto stored = std::ranges::find(*revisions, channel_id, &GroupPreviewChannelRevision::channel_id);
  if (stored != revisions->end()) {
    // An equal revision counts as not newer: with 7 stored, 7 returns false and 8 replaces it.
    if (stored->revision() >= revision) return false;
    stored->set_revision(revision);
    return true;
  }
  auto* added = revisions->Add();
  added->set_channel_id(channel_id);
  added->set_revision(revision);
  if (static_cast<std::size_t>(revisions->size()) <= kMaxChannelRevisions) return true;
  int dropped = -1;
  for (int i = 0; i < revisions->size(); ++i) {
    const std::string& id = revisions->Get(i).channel_id();
    // These two are spared: dropping the first would undo this call, and dropping the second would
    // lose the revision of the message shown.
    if (id == channel_id || id == entry.channel_id()) continue;
    if (dropped < 0 || id < revisions->Get(dropped).channel_id()) dropped = i;
  }
  // One removal is enough as long as the list held at most 1024 channels before the add.
  if (dropped >= 0) revisions->DeleteSubrange(dropped, 1);
  return true;
}

std::optional<GroupPreviewStateEntry> preview_entry_from_frame(const wire::GroupPreviewSnapshot& p) {
  if (blank(p.group_id()) || p.authorization_epoch() < 0) return std::nullopt;
  // Tested before the plain empty case: a pending snapshot must be empty too, and would otherwise
  // become an ordinary empty preview without sync_required.
  if (p.authorization_pending()) {
    if (!p.empty()) return std::nullopt;
    return sync_required_placeholder(p.authorization_epoch(), {});
  }
  if (p.empty()) return empty_preview(p.authorization_epoch());
  // The same bounds as in load_entry, so an entry accepted here also passes the loader after it
  // was stored.
  if (blank(p.channel_id()) || p.channel_revision() < 1 || p.message_id() < 1 || p.ts() < 1)
    return std::nullopt;
  GroupPreviewStateEntry entry;
  entry.set_message_id(p.message_id());
  entry.set_ts_ms(p.ts());
  entry.set_channel_id(p.channel_id());
  entry.set_author_id(p.author_id());
  entry.set_body(p.body());
  entry.set_message_kind(p.msg_kind());
  entry.set_authorization_epoch(p.authorization_epoch());
  entry.set_channel_revision(p.channel_revision());
  record_channel_revision(entry, p.channel_id(), p.channel_revision());
  return entry;
}

}  // namespace tavik::group_previews
