/*
 * Gathers the user's local state from signals and stored records into one wire message, and turns
 * such a message into bytes as a separate step. build_user_state_snapshot starts from an empty
 * message and passes it to the add helpers, each of which fills fields no other helper touches.
 * Most sources need converting on the way, because the local records and the wire differ in
 * integer widths or in which fields may travel. Optional values without a local source stay unset.
 */
#include "src/ui/app/user_state_sync/records/user_state_snapshot.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "client_store/typed_access.h"
#include "src/ui/app/app_switches/app_switches.h"
#include "src/ui/app/device_time/device_time.h"
#include "src/ui/app/economy/brainrot_activity.h"
#include "src/ui/app/home_notifications/home_feed.h"
#include "src/ui/app/home_scroll/home_scroll_return.h"
#include "src/ui/app/inbound_dm_records/inbound_dm_records.h"
#include "src/ui/app/nearby_visibility/nearby_visibility.h"
#include "src/ui/app/pin_gate/pin_gate.h"
#include "src/ui/app/user_content/my_reactions.h"
#include "src/ui/birthday/birthday.h"
#include "src/ui/brainrot_catalog/lootbox/lootbox_state.h"
#include "src/ui/contact_card/friend_state/critical_allowed_peers.h"
#include "src/ui/contact_card/friend_state/incoming_requests.h"
#include "src/ui/contact_card/friend_state/reported_users.h"
#include "src/ui/contacts/contact_sources/contact_sources.h"
#include "src/ui/contacts/lobby_location/lobby_location.h"
#include "src/ui/groups_api/group_lists.h"
#include "src/ui/local_store/proto/chat_records.pb.h"
#include "src/ui/local_store/proto/value_records.pb.h"
#include "wire/account_state_codec.h"

namespace tavik::user_state_sync {

namespace {

// Copies field by field although both sides have the same type, because a whole copy would also
// carry the lock, slug and appeal. A field added to the group record is therefore not sent until
// it is set here.
void add_groups(wire::UserStateSnapshot& snapshot) {
  const auto& groups = groups_api::USER_GROUPS.peek();
  auto& out = *snapshot.mutable_user_groups();
  out.Reserve(static_cast<int>(groups.size()));
  for (const wire::UserGroupRecord& group : groups) {
    wire::UserGroupRecord* sent = out.Add();
    sent->set_id(group.id());
    sent->set_name(group.name());
    sent->set_bio(group.bio());
    sent->set_photo_url(group.photo_url());
    sent->set_created_at(group.created_at());
    sent->set_searchable(group.searchable());
    sent->set_group_link_enabled(group.group_link_enabled());
    sent->set_searchability_revision(group.searchability_revision());
  }
}

// Converts the stored event type to the wire's. The optional fields are copied only when present,
// so an absent recipient stays absent instead of turning into an empty string.
void add_home_events(wire::UserStateSnapshot& snapshot) {
  const auto& events = home_notifications::HOME_FEED_EVENTS.peek();
  auto& out = *snapshot.mutable_home_events();
  out.Reserve(static_cast<int>(events.size()));
  for (const store::HomeEventRecord& event : events) {
    wire::HomeEventRecord* sent = out.Add();
    sent->set_id(event.id());
    sent->set_text(event.text());
    sent->set_created_at(event.created_at());
    if (event.has_recipient_name()) sent->set_recipient_name(event.recipient_name());
    if (event.has_recipient_uid()) sent->set_recipient_uid(event.recipient_uid());
    if (event.has_source_chat_id()) sent->set_source_chat_id(event.source_chat_id());
    // The range is checked before the cast, which would otherwise wrap: 4294967295 is still sent,
    // but 4294967296 would become 0 and point at another message. An id out of range is left out
    // while the rest of the event still goes.
    if (event.has_source_message_id() && event.source_message_id() >= 0 &&
        event.source_message_id() <= std::numeric_limits<std::uint32_t>::max()) {
      sent->set_source_message_id(static_cast<std::uint32_t>(event.source_message_id()));
    }
  }
}

// No reaction is left out because of its id, unlike the source id of a Home event: 4294967301 goes
// out as 5.
void add_reactions(wire::UserStateSnapshot& snapshot) {
  const auto& reactions = user_content::MY_REACTIONS.peek();
  auto& out = *snapshot.mutable_my_reactions();
  out.Reserve(static_cast<int>(reactions.size()));
  for (const user_content::MyReaction& reaction : reactions) {
    wire::MessageReaction* sent = out.Add();
    sent->set_chat_id(reaction.chat_id);
    // The wire keeps the local id's 32 bits.
    sent->set_message_id(static_cast<std::uint32_t>(reaction.msg_id));
    sent->set_emoji(reaction.emoji);
  }
}

// The stored entries already have the wire's type, so the whole list is swapped in without
// converting each one. The swap changes stored, which therefore cannot be const. An absent key
// leaves the field empty.
void add_brainrot_activity(wire::UserStateSnapshot& snapshot) {
  auto stored = app_client_store::get_value<store::BrainrotActivityList>(economy::kBrainrotActivityKey);
  if (stored) snapshot.mutable_brainrot_activity()->Swap(stored->mutable_entries());
}

// A template, so that sets of different types can share it as long as they hold strings. The ids
// go out in the set's own iteration order, and as a repeated field keeps its order, that order
// shows in the encoded bytes.
template <typename Set>
void add_ids(google::protobuf::RepeatedPtrField<std::string>& out, const Set& ids) {
  out.Reserve(static_cast<int>(ids.size()));
  for (const std::string& id : ids) out.Add(std::string(id));
}

// The mutual friend count is capped before its cast to a signed type: 3000000000 goes out as
// 2147483647, where a bare cast would give a negative number.
void add_incoming_requests(wire::UserStateSnapshot& snapshot) {
  const auto& requests = friend_state::INCOMING_REQUEST_LIST.peek();
  auto& out = *snapshot.mutable_incoming_friend_requests();
  out.Reserve(static_cast<int>(requests.size()));
  for (const friend_state::PendingFriendRequest& request : requests) {
    wire::PendingRequest* sent = out.Add();
    sent->set_name(request.name());
    sent->set_source(request.source());
    sent->set_sent_ago(request.sent_ago());
    sent->set_expires_in(request.expires_in());
    // The local count is unsigned; the wire's is signed 32 bits.
    sent->set_mutual_friends(static_cast<std::int32_t>(
        std::min<std::uint32_t>(request.mutual_friends(), std::numeric_limits<std::int32_t>::max())));
  }
}

// The six lobby fields go together: with no stored location none of them is set, so a missing
// lobby does not look like one at latitude 0 and longitude 0.
void add_lobby(wire::UserStateSnapshot& snapshot) {
  auto lobby = lobby_location::load_lobby_location();
  if (!lobby) return;
  snapshot.set_lobby_lat(lobby->lat());
  snapshot.set_lobby_lng(lobby->lng());
  snapshot.set_lobby_label(lobby->label());
  snapshot.set_lobby_set_at_ms(lobby->set_at_ms());
  snapshot.set_lobby_method(lobby->method());
  snapshot.set_lobby_place(lobby->place());
}

}  // namespace

// Each call reads the sources afresh, so the result shows the state at that moment and does not
// follow later changes.
wire::UserStateSnapshot build_user_state_snapshot() {
  wire::UserStateSnapshot snapshot;
  add_groups(snapshot);                                            // 1
  add_home_events(snapshot);                                       // 2
  add_reactions(snapshot);                                         // 3
  for (auto& [account, route] : contacts::load_contact_sources())  // 4
    (*snapshot.mutable_profile_sources())[account] = route;
  add_brainrot_activity(snapshot);                                                                     // 5
  add_ids(*snapshot.mutable_handled_friend_requests(), friend_state::HANDLED_FRIEND_REQUESTS.peek());  // 6
  *snapshot.mutable_inbound_dm_messages() = {inbound_dm_records::INBOUND_DM_MESSAGES.peek().begin(),   // 7
                                             inbound_dm_records::INBOUND_DM_MESSAGES.peek().end()};
  add_incoming_requests(snapshot);                                                                     // 8
  add_ids(*snapshot.mutable_reported_users_by_tavikaccountid(), friend_state::REPORTED_USERS.peek());  // 9
  // Without a PIN hash the field stays unset and is not sent as an empty string.
  if (auto hash = pin_gate::init_pin_hash()) snapshot.set_ocd_pin_hash(*hash);                         // 10
  // Each gate is written whether it is on or off. The lookup result is dereferenced unchecked, so
  // a key added to kOcdGateKeys needs its signal in OCD_GATE_SIGNALS too.
  for (std::string_view key : pin_gate::kOcdGateKeys)                                                  // 11
    (*snapshot.mutable_ocd_gates())[std::string(key)] = pin_gate::OCD_GATE_SIGNALS.by_key(key)->peek();
  add_lobby(snapshot);                                                           // 12 to 17
  snapshot.set_tz_offset_minutes(device_time::DEVICE_TZ_OFFSET_MINUTES.peek());  // 18
  // What is sent is whether the record exists; the bool inside it is not looked at.
  snapshot.set_tz_detected(
      app_client_store::get_value<store::BoolValue>(device_time::kDeviceTzDetectedKey).has_value());  // 19
  // Presence is tested before the dereference, and a NaN or infinite position leaves the field
  // unset.
  if (auto scroll = home_scroll::load_home_scroll_return(); scroll && std::isfinite(*scroll))         // 20
    snapshot.set_home_scroll_return(*scroll);
  snapshot.set_nearby_visible(app::NEARBY_VISIBLE.peek());                       // 21
  snapshot.set_allow_email_search(app_switches::DISCOVER_EMAIL.peek());          // 22
  snapshot.set_allow_username_search(app_switches::DISCOVER_USERNAME.peek());    // 23
  snapshot.set_profile_birthday_full(birthday::PROFILE_BIRTHDAY.peek());         // 24
  snapshot.set_profile_birthday_confirmed(birthday::birthday_confirmed());       // 25
  snapshot.set_profile_birthday_set_at_ms(birthday::load_birthday_set_at_ms());  // 26
  // The wire field is signed 32 bits; an unsigned count keeps its bits.
  snapshot.set_lootbox_count(static_cast<std::int32_t>(lootbox::initial_lootbox_count()));  // 28
  snapshot.set_lootbox_last_hour(lootbox::load_lootbox_last_utc_hour());                    // 29
  add_ids(*snapshot.mutable_critical_allowed_peers_by_tavikaccountid(),                     // 30
          friend_state::CRITICAL_ALLOWED_PEERS.peek());
  return snapshot;
}

// Reads no local state, so it encodes exactly the snapshot it is given, even if the sources have
// changed since that was built.
std::string encode_user_state(const wire::UserStateSnapshot& snapshot) {
  return wire::encode_user_state_snapshot(snapshot);
}

}  // namespace tavik::user_state_sync
