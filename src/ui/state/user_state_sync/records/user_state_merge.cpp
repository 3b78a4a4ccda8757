/*
 * Folds one pulled snapshot into the signals and stored copies of many parts of the user's state.
 * A single entry function runs the helpers in a fixed order, and they share no data beyond the
 * snapshot and the local state. The list helpers follow one pattern: index what is held locally,
 * look for server entries that are new, return early when there are none, and otherwise extend the
 * list, save it and publish it. Scalar parts are guarded by presence, a timestamp or a revision
 * instead. The lootbox arithmetic is a pure function, so it can be tested apart from the store.
 */
#include "src/ui/state/user_state_sync/records/user_state_merge.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "src/ui/birthday/birthday.h"
#include "src/ui/brainrot_catalog/lootbox/lootbox_state.h"
#include "src/ui/contact_card/friend_state/incoming_requests.h"
#include "src/ui/contact_card/friend_state/reported_users.h"
#include "src/ui/contacts/contact_sources/contact_sources.h"
#include "src/ui/contacts/lobby_location/lobby_location.h"
#include "src/ui/groups_api/group_lists.h"
#include "src/ui/groups_api/server_group_ids.h"
#include "src/ui/local_store/bool_values.h"
#include "src/ui/local_store/home_events_cache.h"
#include "src/ui/pin_gate/pin_gate.h"
#include "src/ui/state/app_switches/app_switches.h"
#include "src/ui/state/dm_genesis/group_locks.h"
#include "src/ui/state/economy/brainrot_activity.h"
#include "src/ui/state/home_notifications/home_feed.h"
#include "src/ui/state/home_scroll/home_scroll_return.h"
#include "src/ui/state/inbound_dm_records/inbound_dm_records.h"
#include "src/ui/state/nearby_visibility/nearby_visibility.h"
#include "src/ui/state/user_content/my_reactions.h"

namespace tavik::user_state_sync {

namespace {

// Names the stored copy of the nearby switch, which apply_switches writes next to the signal.
constexpr std::string_view kNearbyVisibleKey = "app.nearby.visible";

// Compares the status text exactly, so an unknown or empty one counts as not appealed. A rejection
// carries its time only when that is above 0: 12 gives rejected(12), 0 gives a rejection without a
// time.
ui_flags::AppealStatus appeal_of(const wire::UserGroupRecord& group) {
  if (group.lock_appeal_status() == "pending") return ui_flags::AppealStatus::pending();
  if (group.lock_appeal_status() == "rejected") {
    return ui_flags::AppealStatus::rejected(
        group.lock_decided_at_ms() > 0 ? std::optional(group.lock_decided_at_ms()) : std::nullopt);
  }
  return ui_flags::AppealStatus::not_appealed();
}

// Makes the lock records follow the snapshot for the groups it names; a lock on a group the
// snapshot lacks is left alone. It runs before apply_group_list, so the local list searched here
// is still the one from before this merge.
void apply_group_locks(const wire::UserStateSnapshot& snapshot) {
  const auto& local = groups_api::USER_GROUPS.peek();
  // The keys and pointers borrow from the list held by USER_GROUPS; no record is copied.
  std::unordered_map<std::string_view, const wire::UserGroupRecord*> by_id;
  for (const auto& group : local) by_id.emplace(group.id(), &group);
  for (const wire::UserGroupRecord& group : snapshot.user_groups()) {
    if (!group.locked()) {
      dm_genesis::clear_group_lock(group.id());
      continue;
    }
    // The local record's slug is preferred. group_url_slug_of is asked only when the group is not
    // in the local list or its slug is empty there.
    std::string slug;
    if (auto it = by_id.find(group.id()); it != by_id.end()) slug = it->second->url_slug();
    if (slug.empty()) slug = groups_api::group_url_slug_of(group.id()).second;
    dm_genesis::set_group_lock(group.id(), {.appeal = appeal_of(group),
                                            .copy = {},
                                            .group_id = group.id(),
                                            .group_name = group.name(),
                                            .group_handle = std::move(slug)});
  }
}

// Builds the local record for a group that is new here. The lock and appeal fields are left out,
// since apply_group_locks keeps them as separate lock records.
wire::UserGroupRecord local_group_of(const wire::UserGroupRecord& server) {
  wire::UserGroupRecord group;
  group.set_id(server.id());
  group.set_name(server.name());
  group.set_bio(server.bio());
  group.set_photo_url(server.photo_url());
  group.set_created_at(server.created_at());
  group.set_searchable(server.searchable());
  group.set_group_link_enabled(server.group_link_enabled());
  group.set_searchability_revision(server.searchability_revision());
  return group;
}

// The local group after the server's record: searchability only from a
// revision at least as new, the link switch always.
bool merge_group(wire::UserGroupRecord& local, const wire::UserGroupRecord& server) {
  // With a local revision of 5, a server revision of 4 leaves searchability alone, while 5 or 6
  // replaces both the flag and the revision.
  const bool take_searchability = server.searchability_revision() >= local.searchability_revision();
  const bool searchable = take_searchability ? server.searchable() : local.searchable();
  const std::int64_t revision =
      take_searchability ? server.searchability_revision() : local.searchability_revision();
  if (local.searchable() == searchable && local.searchability_revision() == revision &&
      local.group_link_enabled() == server.group_link_enabled()) {
    return false;
  }
  local.set_searchable(searchable);
  local.set_searchability_revision(revision);
  local.set_group_link_enabled(server.group_link_enabled());
  return true;
}

// A group the service's own list of the user's groups no longer holds, once
// that list has come this run: the user left it (on another device too), and
// a snapshot pushed before that does not bring it back.
bool listed_as_left(const std::string& group_id) {
  // Until the list has come, the id set proves nothing, so no group counts as left.
  return groups_api::SERVER_GROUPS_LOADED.peek() && !groups_api::SERVER_GROUP_IDS.peek().contains(group_id);
}

// Adds unknown groups and updates known ones; a local group the snapshot lacks stays. The name,
// bio and photo of a known group are not touched.
void apply_group_list(const wire::UserStateSnapshot& snapshot) {
  if (snapshot.user_groups().empty()) return;
  const std::vector<wire::UserGroupRecord>& local = groups_api::USER_GROUPS.peek();
  std::unordered_map<std::string_view, std::size_t> position;
  position.reserve(local.size() + static_cast<std::size_t>(snapshot.user_groups_size()));
  for (std::size_t i = 0; i < local.size(); ++i) position.emplace(local[i].id(), i);
  // Most pulls change nothing: look before copying the list.
  const bool changes = std::ranges::any_of(snapshot.user_groups(), [&](const wire::UserGroupRecord& server) {
    auto it = position.find(server.id());
    // An unknown group is a change only if the loop below would really add it. This check and that
    // loop must agree, or a needed merge would be skipped.
    if (it == position.end()) return !listed_as_left(server.id());
    const wire::UserGroupRecord& mine = local[it->second];
    const bool take_searchability = server.searchability_revision() >= mine.searchability_revision();
    return mine.group_link_enabled() != server.group_link_enabled() ||
           (take_searchability && (mine.searchable() != server.searchable() ||
                                   mine.searchability_revision() != server.searchability_revision()));
  });
  if (!changes) return;
  std::vector<wire::UserGroupRecord> groups = local;
  // Owns its keys, unlike `position`: push_back below can reallocate the vector, and moving short
  // strings would leave views into them dangling.
  std::unordered_map<std::string, std::size_t> index;
  index.reserve(position.size());
  for (std::size_t i = 0; i < groups.size(); ++i) index.emplace(groups[i].id(), i);
  for (const wire::UserGroupRecord& server : snapshot.user_groups()) {
    if (!index.contains(server.id()) && listed_as_left(server.id())) continue;
    // A new id is mapped to the slot that push_back fills next, so a second server record with the
    // same id merges into the first one instead of adding a duplicate.
    auto [it, added] = index.emplace(server.id(), groups.size());
    if (added) {
      groups.push_back(local_group_of(server));
    } else {
      merge_group(groups[it->second], server);
    }
  }
  // Saving comes first because the next line moves the list away.
  groups_api::save_user_groups(groups);
  groups_api::USER_GROUPS.set(std::move(groups));
}

// Appends the events whose id is not held yet. A known event keeps its local text, even where the
// server's copy differs.
void apply_home_events(const wire::UserStateSnapshot& snapshot) {
  const auto& local = home_notifications::HOME_FEED_EVENTS.peek();
  std::unordered_set<std::uint32_t> known;
  known.reserve(local.size() + static_cast<std::size_t>(snapshot.home_events_size()));
  for (const auto& event : local) known.insert(event.id());
  std::vector<store::HomeEventRecord> added;
  // insert reports true only for an id not seen before, so an id repeated inside the snapshot is
  // added once too.
  for (const wire::HomeEventRecord& server : snapshot.home_events())
    if (known.insert(server.id()).second) added.push_back(home_notifications::home_event_of(server));
  if (added.empty()) return;
  std::vector<store::HomeEventRecord> events = local;
  events.insert(events.end(), std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()));
  // The saver returns how many events it kept, and the list for the signal is cut to that many
  // from its end. With 5 events and 3 kept, the first 2 go. The min keeps the iterator from
  // passing the beginning if the count were larger than the list.
  const std::size_t kept = local_store::save_home_events_capped(events);
  events.erase(events.begin(), events.end() - static_cast<std::ptrdiff_t>(std::min(kept, events.size())));
  home_notifications::HOME_FEED_EVENTS.set(std::move(events));
}

void apply_reactions(const wire::UserStateSnapshot& snapshot) {
  const user_content::MyReactions& local = user_content::MY_REACTIONS.peek();
  std::vector<const wire::MessageReaction*> added;
  // The id is narrowed to 32 bits here and again at the insert below. Both casts must stay alike,
  // or the lookup would test another key than the one stored.
  for (const wire::MessageReaction& server : snapshot.my_reactions()) {
    if (!local.contains(user_content::MyReactionKey{
            server.chat_id(), static_cast<std::int32_t>(server.message_id()), server.emoji()}))
      added.push_back(&server);
  }
  if (added.empty()) return;
  user_content::MyReactions reactions = local;
  for (const wire::MessageReaction* server : added) {
    reactions.insert({.chat_id = server->chat_id(),
                      .msg_id = static_cast<std::int32_t>(server->message_id()),
                      .emoji = server->emoji()});
  }
  // The saver takes no list as an argument, so the signal is set before it is called.
  user_content::MY_REACTIONS.set(std::move(reactions));
  user_content::save_my_reactions();
}

void apply_profile_sources(const wire::UserStateSnapshot& snapshot) {
  if (snapshot.profile_sources().empty()) return;
  contacts::ContactSources sources = contacts::load_contact_sources();
  bool changed = false;
  // A local record is never replaced.
  for (const auto& [account, route] : snapshot.profile_sources())
    changed |= sources.emplace(account, route).second;
  // emplace reports true only for an account that had no route, so the store is written only when
  // at least one was added.
  if (changed) contacts::save_contact_sources(sources);
}

// Unites a set-valued signal with the server's ids. An empty server list passes all_of at once, so
// it leaves the local set as it is, and so does a list that holds nothing new.
template <typename Signal>
void unite_ids(const Signal& signal, const google::protobuf::RepeatedPtrField<std::string>& server) {
  const std::set<std::string>& local = signal.peek();
  if (std::ranges::all_of(server, [&](const std::string& id) { return local.contains(id); })) return;
  std::set<std::string> ids = local;
  ids.insert(server.begin(), server.end());
  signal.set(std::move(ids));
}

void apply_brainrot_activity(const wire::UserStateSnapshot& snapshot) {
  if (snapshot.brainrot_activity().empty()) return;
  // Works on its own copy of the list and hands the grown one to the capped saver; no signal is
  // set here.
  std::vector<economy::BrainrotActivityEntry> entries = economy::init_brainrot_activity_signal();
  std::unordered_set<std::uint32_t> known;
  known.reserve(entries.size() + static_cast<std::size_t>(snapshot.brainrot_activity_size()));
  for (const auto& entry : entries) known.insert(entry.id);
  bool changed = false;
  for (const wire::BrainrotActivityRecord& server : snapshot.brainrot_activity()) {
    if (!known.insert(server.id()).second) continue;
    // An absent counterparty stays nullopt, which keeps it distinct from one that was sent as
    // empty text.
    entries.push_back(
        {.id = server.id(),
         .kind = server.kind(),
         .title = server.title(),
         .detail = server.detail(),
         .time = server.time(),
         .created_at_ms = server.created_at_ms(),
         .counterparty = server.has_counterparty() ? std::optional(server.counterparty()) : std::nullopt});
    changed = true;
  }
  if (changed) economy::save_brainrot_activity_capped(std::move(entries));
}

void apply_lootboxes(const wire::UserStateSnapshot& snapshot) {
  const LootboxMerge merged =
      merge_lootbox_state(lootbox::initial_lootbox_count(), lootbox::load_lootbox_last_utc_hour(),
                          static_cast<std::uint32_t>(snapshot.lootbox_count()), snapshot.lootbox_last_hour());
  // Without a write the store and both signals stay untouched, so applying the same snapshot a
  // second time asks for no further push.
  if (!merged.write) return;
  // Asks for a push too, which stays owed until the pull is applied.
  lootbox::store_lootbox_state(merged.count, merged.hour);
  lootbox::LOOTBOX_COUNT.set(merged.count);
  lootbox::LOOTBOX_LAST_UTC_HOUR.set(merged.hour);
}

// nearby_visible is taken as it reads, with no presence test, and goes to both the store and the
// signal. The two search switches move only when the snapshot carries them.
void apply_switches(const wire::UserStateSnapshot& snapshot) {
  local_store::store_put_bool(kNearbyVisibleKey, snapshot.nearby_visible());
  app::NEARBY_VISIBLE.set(snapshot.nearby_visible());
  if (snapshot.has_allow_email_search()) app_switches::DISCOVER_EMAIL.set(snapshot.allow_email_search());
  if (snapshot.has_allow_username_search())
    app_switches::DISCOVER_USERNAME.set(snapshot.allow_username_search());
}

void apply_birthday(const wire::UserStateSnapshot& snapshot) {
  const std::string& text = snapshot.profile_birthday_full();
  if (text.empty()) return;
  const std::string& local = birthday::PROFILE_BIRTHDAY.peek();
  // The server's birthday is taken when its stamp is strictly newer, or at whatever stamp when
  // there is no local one. Against a local stamp of 50, 60 replaces the birthday and 50 does not.
  if (!(snapshot.profile_birthday_set_at_ms() > birthday::load_birthday_set_at_ms() || local.empty())) return;
  if (text != local) birthday::PROFILE_BIRTHDAY.set(text);
  birthday::store_birthday(text);
  // A birthday taken only because the local one was empty may carry no stamp; the stored stamp is
  // then left alone.
  if (snapshot.profile_birthday_set_at_ms() > 0)
    birthday::store_birthday_set_at_ms(snapshot.profile_birthday_set_at_ms());
  // The flag belongs to the text just stored, so an unconfirmed server birthday also drops an
  // earlier local confirmation.
  if (snapshot.profile_birthday_confirmed()) {
    birthday::set_birthday_flag();
  } else {
    birthday::clear_birthday_flag();
  }
}

// Identifies an inbound message without a msg_id. chat_id is a view, so the entry it was taken
// from must outlive the key.
struct DmKey {
  std::string_view chat_id;
  std::int64_t received_ts;
  bool operator==(const DmKey&) const = default;
};

// Combines the same two fields that the equality compares, so equal keys share a hash.
struct DmKeyHash {
  std::size_t operator()(const DmKey& key) const {
    return std::hash<std::string_view>()(key.chat_id) ^ (std::hash<std::int64_t>()(key.received_ts) << 1);
  }
};

void apply_inbound_dms(const wire::UserStateSnapshot& snapshot) {
  if (snapshot.inbound_dm_messages().empty()) return;
  const auto& local = inbound_dm_records::INBOUND_DM_MESSAGES.peek();
  // A message is known by its msg_id or, where that is 0, by its chat and receive time. Putting 0
  // into `ids` would make all unnumbered messages look like one.
  std::unordered_set<std::int64_t> ids;
  std::unordered_set<DmKey, DmKeyHash> unnumbered;
  ids.reserve(local.size());
  for (const auto& entry : local) {
    if (entry.msg_id() != 0) {
      ids.insert(entry.msg_id());
    } else {
      unnumbered.insert({entry.chat_id(), entry.received_ts()});
    }
  }
  std::vector<const wire::InboundDmMessage*> added;
  for (const wire::InboundDmMessage& server : snapshot.inbound_dm_messages()) {
    // The insert tests and records in one step, so a message the snapshot holds twice is added
    // once.
    const bool fresh = server.msg_id() != 0
                           ? ids.insert(server.msg_id()).second
                           : unnumbered.insert({server.chat_id(), server.received_ts()}).second;
    if (fresh) added.push_back(&server);
  }
  if (added.empty()) return;
  // The views in `unnumbered` may point into this list, and appending or erasing can move its
  // entries, so the set must not be used from here on.
  inbound_dm_records::INBOUND_DM_MESSAGES.with_mut([&](inbound_dm_records::InboundDmMessages& list) {
    for (const wire::InboundDmMessage* entry : added) list.push_back(*entry);
    // The list keeps its newest 2,000 entries.
    if (list.size() > inbound_dm_records::kMaxInboundDmMessages) {
      // With 1,999 entries held and 3 added, the first 2 are dropped.
      list.erase(list.begin(),
                 list.end() - static_cast<std::ptrdiff_t>(inbound_dm_records::kMaxInboundDmMessages));
    }
  });
  // Reads the signal again, so the stored list is the trimmed one.
  inbound_dm_records::save_inbound_dm_messages(inbound_dm_records::INBOUND_DM_MESSAGES.peek());
}

// The name is the identity here: a known name keeps its whole local entry, source and times
// included.
void apply_incoming_requests(const wire::UserStateSnapshot& snapshot) {
  if (snapshot.incoming_friend_requests().empty()) return;
  std::vector<friend_state::PendingFriendRequest> list = friend_state::INCOMING_REQUEST_LIST.peek();
  std::unordered_set<std::string> names;
  names.reserve(list.size() + static_cast<std::size_t>(snapshot.incoming_friend_requests_size()));
  for (const auto& entry : list) names.insert(entry.name());
  bool changed = false;
  for (const wire::PendingRequest& server : snapshot.incoming_friend_requests()) {
    if (!names.insert(server.name()).second) continue;
    friend_state::PendingFriendRequest entry;
    entry.set_name(server.name());
    entry.set_source(server.source());
    // A negative count becomes 0; cast directly, -1 would turn into 4,294,967,295.
    entry.set_mutual_friends(static_cast<std::uint32_t>(std::max(0, server.mutual_friends())));
    entry.set_sent_ago(server.sent_ago());
    entry.set_expires_in(server.expires_in());
    list.push_back(std::move(entry));
    changed = true;
  }
  if (!changed) return;
  friend_state::save_incoming_request_list(list);
  friend_state::INCOMING_REQUEST_LIST.set(std::move(list));
}

void apply_pin(const wire::UserStateSnapshot& snapshot) {
  // An empty hash counts as not sent, so a snapshot can set or replace the PIN hash but not remove
  // it.
  if (!snapshot.ocd_pin_hash().empty()) {
    pin_gate::save_ocd_pin_hash(snapshot.ocd_pin_hash());
    // The lock and the settings page read the signal.
    pin_gate::OCD_PIN_HASH.set(snapshot.ocd_pin_hash());
  }
  if (snapshot.ocd_gates().empty()) return;
  // Only the known switches: another key would name a store key of its own.
  for (std::string_view key : pin_gate::kOcdGateKeys) {
    auto it = snapshot.ocd_gates().find(std::string(key));
    if (it != snapshot.ocd_gates().end()) pin_gate::set_ocd_gate_enabled(key, it->second);
  }
  // Sets the signals only after all the writes, and for each known switch, also those the snapshot
  // left out, so that they show what is_ocd_gate_enabled now reports.
  for (std::string_view key : pin_gate::kOcdGateKeys)
    pin_gate::OCD_GATE_SIGNALS.by_key(key)->set(pin_gate::is_ocd_gate_enabled(key));
}

void apply_lobby(const wire::UserStateSnapshot& snapshot) {
  // Both coordinates and a set time are required. The local lobby's own time is not compared, so a
  // server lobby with an older time still replaces it.
  if (!snapshot.has_lobby_lat() || !snapshot.has_lobby_lng() || snapshot.lobby_set_at_ms() == 0) return;
  // A position that is no finite number places nobody.
  if (!std::isfinite(snapshot.lobby_lat()) || !std::isfinite(snapshot.lobby_lng())) return;
  store::LobbyLocation lobby;
  lobby.set_label(snapshot.lobby_label());
  lobby.set_method(snapshot.lobby_method());
  lobby.set_place(snapshot.lobby_place());
  lobby.set_lat(snapshot.lobby_lat());
  lobby.set_lng(snapshot.lobby_lng());
  lobby.set_set_at_ms(snapshot.lobby_set_at_ms());
  lobby_location::save_lobby_location(lobby);
}

}  // namespace

// Example: local 3 at hour 100, server 5 at hour 103. The server is newer, the gap is 3, min(3, 5)
// = 3 is credited to the older count, and 3 + 3 = 6 beats 5. Merging 6 at 103 with the same server
// pair again gives a gap of 0 and a count of 6, so nothing is written.
LootboxMerge merge_lootbox_state(std::uint32_t local_count, std::int64_t local_hour,
                                 std::uint32_t server_count, std::int64_t server_hour) {
  const bool server_newer = server_hour >= local_hour;
  const std::uint32_t newer_count = server_newer ? server_count : local_count;
  const std::uint32_t older_count = server_newer ? local_count : server_count;
  const std::int64_t hour = server_newer ? server_hour : local_hour;
  // The gap between two 64-bit hours can exceed 64 bits signed: as unsigned.
  const std::uint64_t gap =
      static_cast<std::uint64_t>(hour) - static_cast<std::uint64_t>(std::min(local_hour, server_hour));
  // The credit cannot exceed what the newer side holds: 7 at hour 200 against 0 at hour 0 credits
  // 7, not 200.
  const std::uint64_t credited = std::min<std::uint64_t>(gap, newer_count);
  // Two 32-bit counts can add up to more than 32 bits, so the sum is made in 64 and clamped, and
  // the cast below loses nothing.
  const std::uint64_t caught_up = std::min<std::uint64_t>(std::uint64_t{older_count} + credited,
                                                          std::numeric_limits<std::uint32_t>::max());
  const auto count =
      static_cast<std::uint32_t>(std::max<std::uint64_t>({server_count, local_count, caught_up}));
  // A newer server hour alone is enough for a write, even when the count stays, so that the stored
  // hour moves on.
  const bool unchanged = local_hour >= server_hour && count == local_count;
  return {.count = count, .hour = hour, .write = !unchanged};
}

void apply_user_state_snapshot(const wire::UserStateSnapshot& snapshot) {
  apply_group_locks(snapshot);                                                           // 1
  apply_group_list(snapshot);                                                            // 2
  apply_home_events(snapshot);                                                           // 3
  apply_reactions(snapshot);                                                             // 4
  apply_profile_sources(snapshot);                                                       // 5
  unite_ids(friend_state::REPORTED_USERS, snapshot.reported_users_by_tavikaccountid());  // 6
  unite_ids(friend_state::HANDLED_FRIEND_REQUESTS, snapshot.handled_friend_requests());
  apply_brainrot_activity(snapshot);  // 7
  apply_lootboxes(snapshot);          // 8
  apply_switches(snapshot);           // 9, 10
  apply_birthday(snapshot);           // 11
  apply_inbound_dms(snapshot);        // 12
  apply_incoming_requests(snapshot);  // 13
  apply_pin(snapshot);                // 14, 15
  apply_lobby(snapshot);              // 16
  // Presence decides, not the value: a position of 0 that was sent is stored, an absent one leaves
  // the stored position.
  if (snapshot.has_home_scroll_return())
    home_scroll::save_home_scroll_return(snapshot.home_scroll_return());  // 17
}

}  // namespace tavik::user_state_sync
