/*
 * Decides which group preview wins when realtime changes and snapshots arrive late, repeated or
 * out of order. Both kinds of frame are first reduced to a PreviewEvent, which is then merged into
 * a state map passed in by the caller. Two revisions guard the merge, the group's authorization
 * epoch and one per channel; an event behind on either cannot bring its message in. The merge
 * reports separately whether the map changed and whether the caller should ask for a sync. Adding
 * to the recent message rows is independent of the merge and works on a global signal.
 */
#include "src/ui/state/group_events/group_preview_merge.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "src/models/white_space.h"
#include "src/ui/chat_messages_api/recent_messages/channel_recent_messages.h"
#include "src/ui/group_previews/group_preview_state.h"
#include "src/ui/state/identity/identity.h"

namespace tavik::group_events {

namespace {

using group_previews::GroupPreviewStateEntry;
using group_previews::GroupPreviewStateMap;

// Bookkeeping bounds: rows kept per channel, channels kept in the map.
constexpr std::size_t kRecentRowsPerChannel = 50;
// Reached only by adding a channel beyond this number; others are then dropped in the map's own
// order, not by age.
constexpr std::size_t kRecentChannels = 4096;

bool blank(std::string_view text) { return models::trim_white_space(text).empty(); }

using group_previews::record_channel_revision;

// Gives 0 for a channel with no recorded revision, so an event whose channel revision is 0 or more
// is not held to be behind.
std::int64_t channel_revision_of(const GroupPreviewStateEntry& entry, std::string_view channel_id) {
  for (const auto& r : entry.channel_revisions())
    if (r.channel_id() == channel_id) return r.revision();
  return 0;
}

// Leaves the epoch, the sync flag and the list of channel revisions of the target as they are,
// since those must come from the newer event.
void copy_message(GroupPreviewStateEntry& to, const GroupPreviewStateEntry& from) {
  to.set_body(from.body());
  to.set_ts_ms(from.ts_ms());
  to.set_channel_id(from.channel_id());
  to.set_message_id(from.message_id());
  to.set_author_id(from.author_id());
  to.set_message_kind(from.message_kind());
  to.set_channel_revision(from.channel_revision());
  to.set_empty(from.empty());
}

// The channel's revision is recorded outside the message branch, so a tombstone, which has no
// message, still passes on the revision it came with.
GroupPreviewStateEntry entry_of(const PreviewEvent& event) {
  GroupPreviewStateEntry entry = group_previews::empty_preview(event.revision);
  entry.set_sync_required(event.sync_required);
  if (event.has_message) {
    entry.set_empty(false);
    entry.set_body(event.body);
    entry.set_author_id(event.author_id);
    entry.set_message_kind(event.message_kind);
    entry.set_ts_ms(event.ts_ms);
    entry.set_message_id(event.message_id);
    entry.set_channel_id(event.channel_id);
    entry.set_channel_revision(event.channel_revision);
  }
  record_channel_revision(entry, event.channel_id, event.channel_revision);
  return entry;
}

// Compares the serialized bytes, so the order of the channel revisions counts too: the same
// revisions listed in another order make the entries differ.
bool same_entry(const GroupPreviewStateEntry& a, const GroupPreviewStateEntry& b) {
  return a.SerializeAsString() == b.SerializeAsString();
}

bool has_message(const GroupPreviewStateEntry& entry) { return !entry.empty() && entry.message_id() > 0; }

// The previewed message into the event; false (the event unchanged) when its
// channel is blank or its revision, id or time is below 1.
bool take_message(PreviewEvent& event, const std::string& channel_id, std::int64_t channel_revision,
                  std::int64_t message_id, const std::string& author_id, const std::string& body,
                  std::int64_t ts_ms) {
  // All checks come before the first write, which is what keeps a refused event unchanged.
  if (blank(channel_id) || channel_revision < 1 || message_id < 1 || ts_ms < 1) return false;
  event.channel_id = channel_id;
  event.channel_revision = channel_revision;
  event.message_id = message_id;
  event.author_id = author_id;
  event.body = body;
  event.ts_ms = ts_ms;
  event.has_message = true;
  return true;
}

}  // namespace

std::optional<PreviewEvent> preview_event_from_change(const wire::GroupChannelPreviewChanged& change) {
  if (blank(change.group_id()) || change.authorization_epoch() < 0) return std::nullopt;
  PreviewEvent event;
  event.group_id = change.group_id();
  event.revision = change.authorization_epoch();
  // Set before the tombstone check because a tombstone returns early, and the merge needs its
  // channel and revision to tell whether it is behind.
  event.channel_id = change.channel_id();
  event.channel_revision = change.channel_revision();
  if (change.tombstone()) {
    event.sync_required = true;
    return event;
  }
  if (!take_message(event, change.channel_id(), change.channel_revision(), change.message_id(),
                    change.author_id(), change.body(), change.ts()))
    return std::nullopt;
  return event;
}

std::optional<PreviewEvent> preview_event_from_snapshot(const wire::GroupPreviewSnapshot& snapshot) {
  const auto entry = group_previews::preview_entry_from_frame(snapshot);
  if (!entry) return std::nullopt;
  PreviewEvent event;
  event.group_id = snapshot.group_id();
  event.revision = entry->authorization_epoch();
  // A snapshot may ask for a sync and have no message. The channel fields then stay empty, and the
  // merge skips its per-channel check.
  event.sync_required = entry->sync_required();
  if (has_message(*entry)) {
    event.channel_id = entry->channel_id();
    event.channel_revision = entry->channel_revision();
    event.message_id = entry->message_id();
    event.author_id = entry->author_id();
    event.body = entry->body();
    event.message_kind = entry->message_kind();
    event.ts_ms = entry->ts_ms();
    event.has_message = true;
  }
  return event;
}

// The new entry is built in full before the map is written, since it draws on the stored one. A
// stored epoch of 9 raised by 2 stays at 9, and a group without an entry gets one at the given
// revision.
bool raise_group_revision(GroupPreviewStateMap& state, const std::string& group_id, std::int64_t revision) {
  const auto stored = state.entries().find(group_id);
  GroupPreviewStateEntry raised =
      stored != state.entries().end()
          ? group_previews::sync_required_placeholder(
                std::max(stored->second.authorization_epoch(), revision), stored->second.channel_revisions())
          : group_previews::sync_required_placeholder(revision, {});
  // A second raise to the same or a lower revision builds an identical placeholder and so reports
  // no change.
  if (stored != state.entries().end() && same_entry(stored->second, raised)) return false;
  (*state.mutable_entries())[group_id] = std::move(raised);
  return true;
}

// The outcomes are tried in order: no stored entry, an event that is behind, then a normal
// replacement. With force set, sync_needed is false in all of them, while the state is changed
// just the same.
PreviewMerge merge_group_preview(GroupPreviewStateMap& state, const PreviewEvent& event, bool force) {
  if (blank(event.group_id) || event.revision < 0) return {};
  GroupPreviewStateEntry built = entry_of(event);
  const auto stored = state.entries().find(event.group_id);
  if (stored == state.entries().end()) {
    (*state.mutable_entries())[event.group_id] = std::move(built);
    return {.changed = true, .sync_needed = event.sync_required && !force};
  }
  const GroupPreviewStateEntry& old = stored->second;
  // Being behind on either revision is enough. With a stored epoch of 4 and channel revision 7, an
  // event at epoch 6 and channel revision 5 loses its message, but the group still moves up to
  // epoch 6 and is marked for a sync.
  if (old.authorization_epoch() > event.revision ||
      (!event.channel_id.empty() && channel_revision_of(old, event.channel_id) > event.channel_revision)) {
    return {.changed = raise_group_revision(state, event.group_id, event.revision), .sync_needed = !force};
  }
  // At the same revision a preview of an older message keeps the newer one.
  if (old.authorization_epoch() == event.revision && event.has_message && has_message(old) &&
      !old.sync_required() &&
      std::tie(event.ts_ms, event.message_id) < std::tuple(old.ts_ms(), old.message_id())) {
    copy_message(built, old);
  }
  // Carries over the revisions of the group's other channels, which the event knows nothing about.
  // It has to happen before the comparison below, or an unchanged entry would look different.
  for (const auto& r : old.channel_revisions()) record_channel_revision(built, r.channel_id(), r.revision());
  // An unchanged entry can still need a sync, because the event's own flag is passed on even when
  // nothing was written.
  if (same_entry(old, built)) return {.changed = false, .sync_needed = event.sync_required && !force};
  (*state.mutable_entries())[event.group_id] = std::move(built);
  return {.changed = true, .sync_needed = event.sync_required && !force};
}

// Collects all rows within one change of the signal and reports true only if at least one was
// added.
void note_recent_messages(const std::vector<PreviewEvent>& events) {
  api::CHANNEL_RECENT_MESSAGES.change([&](api::RecentMessages& recent) {
    bool changed = false;
    for (const PreviewEvent& event : events) {
      if (!event.has_message || blank(event.channel_id) || identity::is_signed_in_account(event.author_id))
        continue;
      std::vector<api::RecentMessageRow>& rows = recent[event.channel_id];
      // The message id is kept as the row's seq, so the same message arriving again, as a change
      // and then in a snapshot, adds no second row.
      if (std::ranges::any_of(rows,
                              [&](const api::RecentMessageRow& r) { return r.seq == event.message_id; }))
        continue;
      rows.push_back({.sender_id = event.author_id,
                      .body = event.body,
                      .seq = event.message_id,
                      .time_ms = event.ts_ms});
      // New rows go to the end, so the cut takes those added earliest: with 51 rows, the first is
      // removed.
      if (rows.size() > kRecentRowsPerChannel)
        rows.erase(rows.begin(),
                   rows.begin() + static_cast<std::ptrdiff_t>(rows.size() - kRecentRowsPerChannel));
      // Steps over the channel just written, so its new row cannot be evicted at once. The loop
      // ends because at most one channel is skipped and each other step removes one.
      for (auto it = recent.begin(); recent.size() > kRecentChannels;) {
        it = it->first == event.channel_id ? std::next(it) : recent.erase(it);
      }
      changed = true;
    }
    return changed;
  });
}

}  // namespace tavik::group_events
