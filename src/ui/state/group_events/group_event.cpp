/*
 * Converts wire frames into one GroupEvent form, tagged by a kind string, and carries out what
 * such an event means for the local group state. The converters only copy fields and touch no
 * shared state. The handler then branches on the kind, on the optionals that were filled and on
 * the epoch. Refreshes go through a table of callbacks, so a caller can swap the background tasks
 * for its own functions. Order matters in the handler: membership is read before any step runs,
 * cached values are written before the lists are read again, and the refresh tick comes last.
 */
#include "src/ui/state/group_events/group_event.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "src/ui/chat_list/group_channels_cache/group_channels_cache.h"
#include "src/ui/chat_list/group_channels_sync/group_channels_sync.h"
#include "src/ui/chat_list/group_channels_sync/refresh_group_channels.h"
#include "src/ui/groups_api/group_lists.h"
#include "src/ui/groups_api/server_group_ids.h"
#include "src/ui/state/group_config_sync/channel_access_refresh.h"
#include "src/ui/state/group_config_sync/group_profile.h"
#include "src/ui/state/group_events/group_events_log.h"
#include "src/ui/state/group_events/group_previews.h"
#include "src/ui/state/group_events/group_refreshes.h"
#include "src/ui/state/group_lifecycle/group_searchability.h"
#include "src/ui/state/group_lifecycle/group_subscriptions.h"
#include "src/ui/state/group_lifecycle/group_tasks.h"
#include "src/ui/state/identity/session_tasks.h"
#include "src/ui/state/signal_queue/refresh_tick.h"
#include "veltra/spawn.h"

namespace tavik::group_events {

namespace {

// The epoch defaults to 0, which is below the handler's threshold of 1, so a frame converted
// without an epoch never raises the group's preview revision.
GroupEvent event_of(std::string kind, const std::string& group_id, std::int64_t epoch = 0) {
  GroupEvent e;
  e.kind = std::move(kind);
  e.group_id = group_id;
  e.preview_authorization_epoch = epoch;
  return e;
}

}  // namespace

GroupEvent group_event_of(const wire::GroupConfigChange& frame) {
  GroupEvent e = event_of("group_config_change", frame.group_id());
  // An unset config leaves the snapshot empty, and the handler then skips the configuration step
  // instead of applying a default-constructed one.
  if (frame.has_config()) e.snapshot = frame.config();
  return e;
}

GroupEvent group_event_of(const wire::GroupChanged& frame) {
  GroupEvent e = event_of("group_changed", frame.group_id(), frame.preview_authorization_epoch());
  if (frame.has_photo_url()) e.photo_url = frame.photo_url();
  if (frame.has_name()) e.name = frame.name();
  if (frame.has_searchable()) e.searchable = frame.searchable();
  // These two are copied without a presence check because the handler reads them only when
  // searchable is set.
  e.search_backfill_pending = frame.search_backfill_pending();
  e.searchability_revision = frame.searchability_revision();
  if (frame.has_group_link_enabled()) e.group_link_enabled = frame.group_link_enabled();
  return e;
}

GroupEvent group_event_of(const wire::MemberJoined& frame) {
  return event_of("member_joined", frame.group_id());
}

GroupEvent group_event_of(const wire::MemberRemoved& frame) {
  return event_of("member_removed", frame.group_id());
}

GroupEvent group_event_of(const wire::ChannelAccessChange& frame) {
  return event_of("channel_access_change", frame.group_id(), frame.preview_authorization_epoch());
}

GroupEvent group_event_of(const wire::ChannelChange& frame) {
  GroupEvent e = event_of("channel_change", frame.group_id());
  e.op = frame.op();
  // A change without a channel record can still start the list refreshes through its op; it just
  // puts nothing into the channel cache.
  if (frame.has_channel()) e.channel = frame.channel();
  return e;
}

GroupEvent group_event_of(const wire::GroupRoleDefinitionChange& frame) {
  GroupEvent e =
      event_of("group_role_definition_change", frame.group_id(), frame.preview_authorization_epoch());
  e.op = frame.op();
  return e;
}

GroupEvent group_event_of(const wire::RoleChange& frame) {
  return event_of("role_change", frame.group_id(), frame.preview_authorization_epoch());
}

GroupEventRefreshes default_group_event_refreshes() {
  return {
      .refresh_channel_access = [](std::string_view g) { group_config_sync::refresh_channel_access(g); },
      .refresh_channel_list =
          [](std::string g) {
            // The id is taken by value so that it can be moved into the task, which runs in the
            // background after the handler has moved on.
            identity::spawn_for_session(group_channels_sync::refresh_group_channels_task(std::move(g)));
          },
      .refresh_my_groups = [] { identity::spawn_for_session(group_lifecycle::refresh_my_groups_task()); },
      .refresh_members =
          [](std::string g) {
            identity::spawn_for_session(group_lifecycle::refresh_group_members_task(std::move(g)));
          },
      .refresh_channels_and_roles =
          [](std::string_view g) {
            group_channels_sync::refresh_group_channels(g, true);
            refresh_member_roles(std::string(g), true);
          },
      .subscribe_group = [](std::string_view g) { group_lifecycle::send_subscribe_group(g); },
      .refresh_tick = [] { signal_queue::queue_refresh_tick(); },
  };
}

namespace {

// Applies only the fields the frame carried. Each change callback returns false when the stored
// value already matches, so a repeated frame reports no change.
void apply_group_changed_fields(const GroupEvent& e, const GroupEventRefreshes& refreshes) {
  const std::string& g = e.group_id;
  if (e.photo_url && !e.photo_url->empty()) {
    // In memory: the next save of the group list stores it.
    groups_api::GROUP_PHOTOS.change([&](groups_api::GroupTextMap& photos) {
      // The lookup inserts an empty string for a group without a photo. As the new URL is known to
      // be non-empty here, that entry differs from it and is filled at once, so no empty entry
      // stays behind.
      std::string& photo = photos[g];
      if (photo == *e.photo_url) return false;
      photo = *e.photo_url;
      return true;
    });
  }
  // The short circuit keeps apply_group_changed from running without a searchable value. Channel
  // access is refreshed only when it returns true; with revision 5 applied, a later frame at
  // revision 4 is turned down and starts no access refresh.
  if (e.searchable && group_lifecycle::apply_group_changed(g, *e.searchable, e.search_backfill_pending,
                                                           e.searchability_revision))
    refreshes.refresh_channel_access(g);
  if (e.group_link_enabled) {
    groups_api::GROUP_RECORD_CACHE.change([&](auto& records) {
      const auto record = records.find(g);
      // A group without a cached record is left alone rather than given a partly filled one. The
      // local row is updated separately below, whether or not a record was found.
      if (record == records.end() || record->second.group_link_enabled == *e.group_link_enabled) return false;
      record->second.group_link_enabled = *e.group_link_enabled;
      return true;
    });
    group_config_sync::set_local_group_link_enabled(g, *e.group_link_enabled);
  }
  // An empty name counts as no name, so it cannot blank out the title already held.
  if (e.name && !e.name->empty()) {
    groups_api::GROUP_RECORD_CACHE.change([&](auto& records) {
      const auto record = records.find(g);
      if (record == records.end() || record->second.name == *e.name) return false;
      record->second.name = *e.name;
      return true;
    });
    group_config_sync::set_local_group_name(g, *e.name);
  }
}

// A "channel_change" counts only when it adds or removes a channel. An op such as "update" is
// covered by the record the frame carries, so the list is not read again.
bool is_channel_list_change(const GroupEvent& e) {
  return e.kind == "channel_access_change" || e.kind == "member_joined" || e.kind == "group_changed" ||
         (e.kind == "channel_change" && (e.op == "create" || e.op == "delete"));
}

}  // namespace

void handle_group_event(const GroupEvent& event) {
  handle_group_event(event, default_group_event_refreshes());
}

void handle_group_event(const GroupEvent& e, const GroupEventRefreshes& refreshes) {
  const std::string& g = e.group_id;
  // Taken before any step or refresh can alter the group lists, so the decision to subscribe
  // further down rests on the membership as it was when the event arrived.
  const bool joined_unlisted_group =
      e.kind == "member_joined" && groups_api::group_kind_of(g) == groups_api::GroupKind::NotMember;
  group_events_log()->debug("group event {} for group {}", e.kind, g);

  if (!g.empty()) {
    if (e.kind == "group_config_change" && e.snapshot) apply_group_config_snapshot(g, *e.snapshot);
    if (e.kind == "group_changed") apply_group_changed_fields(e, refreshes);
    if (e.kind == "channel_change" && e.channel) chat_list::put_cached_channel(g, *e.channel);
    if (is_channel_list_change(e)) {
      // For "group_changed" the access refresh belongs to apply_group_changed_fields, which starts
      // it only for an accepted searchability change. Starting it here too would run it for every
      // rename or new photo.
      if (e.kind != "group_changed") refreshes.refresh_channel_access(g);
      refreshes.refresh_channel_list(g);
    }
  }
  // Stands outside the group id checks because reading the user's own group list needs no id.
  if (e.kind == "member_joined" || e.kind == "group_changed") refreshes.refresh_my_groups();
  if (!g.empty()) {
    if (e.kind == "member_joined" || e.kind == "member_removed") refreshes.refresh_members(g);
    if (e.kind == "role_change") refreshes.refresh_channels_and_roles(g);
    // The revision is raised first, so the preview is already marked as needing a sync when the
    // subscription goes out. The else branch means one event subscribes at most once, even when a
    // join to an unlisted group also has an epoch.
    if (e.preview_authorization_epoch >= 1) {
      raise_group_authorization_epoch(g, e.preview_authorization_epoch);
      refreshes.subscribe_group(g);
    } else if (joined_unlisted_group) {
      refreshes.subscribe_group(g);
    }
  }
  refreshes.refresh_tick();
}

}  // namespace tavik::group_events
