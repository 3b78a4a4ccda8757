/*
 * Turns the local state into one protobuf message by appending bytes to a string. The small
 * helpers at the top write a varint, a tag or a single field; the ones below them walk a source,
 * and encode_local_user_state calls them in field order. A nested message is first built in a
 * shared scratch string, because its length has to precede its content, and is then appended to
 * the output. Helpers with "present" in their name write zero and empty values too, while
 * put_uint, put_int, put_bool and put_text drop them.
 */
#include "src/ui/state/user_state_sync/records/user_state_snapshot.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>

#include "client_store/typed_access.h"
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
#include "src/ui/pin_gate/pin_gate.h"
#include "src/ui/state/app_switches/app_switches.h"
#include "src/ui/state/device_time/device_time.h"
#include "src/ui/state/economy/brainrot_activity.h"
#include "src/ui/state/home_notifications/home_feed.h"
#include "src/ui/state/home_scroll/home_scroll_return.h"
#include "src/ui/state/inbound_dm_records/inbound_dm_records.h"
#include "src/ui/state/nearby_visibility/nearby_visibility.h"
#include "src/ui/state/user_content/my_reactions.h"

namespace tavik::user_state_sync {

namespace {

// The protobuf wire format, written by hand: the push builds no record, so a
// large account's lists are written once, without a copy of every text.
enum WireType : std::uint32_t { kVarint = 0, kFixed64 = 1, kDelimited = 2 };

// Seven bits go out at a time, lowest first, and a set top bit says that more follow. 300 gives
// 0xac (its low seven bits, 0x2c, plus the top bit) and then 300 >> 7 = 2. Zero still gives one
// byte, which put_present_bytes relies on for an empty value's length.
void put_varint(std::string& out, std::uint64_t value) {
  while (value >= 0x80) {
    out.push_back(static_cast<char>(value | 0x80));
    value >>= 7;
  }
  out.push_back(static_cast<char>(value));
}

// The field number sits above three bits of wire type, so fields 1 to 15 take one byte and the
// higher ones used here take two: field 22 as a varint is 22 << 3 = 176, written 0xb0 0x01.
void put_tag(std::string& out, std::uint32_t field, WireType type) { put_varint(out, (field << 3) | type); }

// Proto3: zero, false and empty are not written, unless the field is optional.
void put_uint(std::string& out, std::uint32_t field, std::uint64_t value) {
  if (value == 0) return;
  put_tag(out, field, kVarint);
  put_varint(out, value);
}
// A negative value becomes its 64-bit two's complement and takes ten bytes, as protobuf expects
// for int32 and int64 alike: -60 goes out as 2^64 - 60. A zigzag (sint) field would need another
// encoding.
void put_int(std::string& out, std::uint32_t field, std::int64_t value) {
  put_uint(out, field, static_cast<std::uint64_t>(value));
}
void put_bool(std::string& out, std::uint32_t field, bool value) { put_uint(out, field, value ? 1 : 0); }
// The tag goes out for false as well, so a reader can tell false from unset. A raw byte is enough
// because 0 and 1 are their own varints.
void put_present_bool(std::string& out, std::uint32_t field, bool value) {
  put_tag(out, field, kVarint);
  out.push_back(value ? 1 : 0);
}
void put_present_bytes(std::string& out, std::uint32_t field, std::string_view bytes) {
  put_tag(out, field, kDelimited);
  put_varint(out, bytes.size());
  out.append(bytes);
}
void put_text(std::string& out, std::uint32_t field, std::string_view text) {
  if (!text.empty()) put_present_bytes(out, field, text);
}
void put_present_double(std::string& out, std::uint32_t field, double value) {
  put_tag(out, field, kFixed64);
  const auto bits = std::bit_cast<std::uint64_t>(value);
  // Shifting from the lowest byte up gives the little-endian order of the wire on a host of either
  // byte order.
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>(bits >> (8 * i)));
}

// A record already in its wire form (same field numbers on both sides).
void put_record(std::string& out, std::uint32_t field, const google::protobuf::MessageLite& record,
                std::string& scratch) {
  // The scratch string must not be the output itself, and it must be emptied first, or the
  // previous field's bytes would end up inside this record.
  scratch.clear();
  record.AppendToString(&scratch);
  put_present_bytes(out, field, scratch);
}

void put_groups(std::string& out, std::string& scratch) {
  for (const wire::UserGroupRecord& group : groups_api::USER_GROUPS.peek()) {
    scratch.clear();
    put_text(scratch, 1, group.id());
    put_text(scratch, 2, group.name());
    put_text(scratch, 3, group.bio());
    put_int(scratch, 5, group.created_at());
    put_text(scratch, 6, group.photo_url());
    put_bool(scratch, 11, group.searchable());
    put_bool(scratch, 12, group.group_link_enabled());
    put_int(scratch, 13, group.searchability_revision());
    // Written even if scratch is empty: in a repeated field, an element of length 0 still counts
    // as an element.
    put_present_bytes(out, 1, scratch);
  }
}

// The stored event has the same numbers; its source message id is 64 bits
// wide, and a value that fits 32 bits is written alike in both.
void put_home_events(std::string& out, std::string& scratch) {
  for (const store::HomeEventRecord& event : home_notifications::HOME_FEED_EVENTS.peek()) {
    // An event with no source id, or with one from 0 to 4294967295, is serialized as it stands, so
    // the usual case costs no copy of the event.
    if (!event.has_source_message_id() ||
        (event.source_message_id() >= 0 &&
         event.source_message_id() <= std::numeric_limits<std::uint32_t>::max())) {
      put_record(out, 2, event, scratch);
      continue;
    }
    // The feed's own event stays untouched; the id is cleared on a copy. The rest of the event is
    // still sent, so one with the id 4294967296 or -1 loses only that link.
    store::HomeEventRecord fitted = event;
    fitted.clear_source_message_id();
    put_record(out, 2, fitted, scratch);
  }
}

void put_reactions(std::string& out, std::string& scratch) {
  for (const user_content::MyReaction& reaction : user_content::MY_REACTIONS.peek()) {
    scratch.clear();
    put_text(scratch, 1, reaction.chat_id);
    // The wire keeps the local id's 32 bits.
    put_uint(scratch, 2, static_cast<std::uint32_t>(reaction.msg_id));
    put_text(scratch, 3, reaction.emoji);
    put_present_bytes(out, 3, scratch);
  }
}

// On the wire a protobuf map is a repeated message with the key in field 1 and the value in field
// 2. The entries appear in the order of the calls, so the caller has to supply them sorted.
void put_text_map_entry(std::string& out, std::uint32_t field, std::string_view key, std::string_view value,
                        std::string& scratch) {
  scratch.clear();
  // A map entry writes its key and value even when empty.
  put_present_bytes(scratch, 1, key);
  put_present_bytes(scratch, 2, value);
  put_present_bytes(out, field, scratch);
}

template <typename Texts>
void put_texts(std::string& out, std::uint32_t field, const Texts& texts) {
  // Empty texts are kept, since dropping one would change the number of elements the reader gets.
  for (const std::string& text : texts) put_present_bytes(out, field, text);
}

// The mutual friend count is capped before it is written: 3000000000 goes out as 2147483647, where
// the uncapped varint would be read back as a negative int32.
void put_incoming_requests(std::string& out, std::string& scratch) {
  for (const friend_state::PendingFriendRequest& request : friend_state::INCOMING_REQUEST_LIST.peek()) {
    scratch.clear();
    put_text(scratch, 1, request.name());
    put_text(scratch, 3, request.source());
    // The local count is unsigned; the wire's is signed 32 bits.
    put_int(scratch, 4,
            std::min<std::uint32_t>(request.mutual_friends(), std::numeric_limits<std::int32_t>::max()));
    put_text(scratch, 5, request.sent_ago());
    put_text(scratch, 6, request.expires_in());
    put_present_bytes(out, 8, scratch);
  }
}

void put_gates(std::string& out, std::string& scratch) {
  // Sorts a copy of the key list once, on the first call, and keeps it for later ones. The order
  // of kOcdGateKeys itself therefore has no effect on the bytes.
  static const auto kSortedKeys = [] {
    auto keys = pin_gate::kOcdGateKeys;
    std::ranges::sort(keys);
    return keys;
  }();
  for (std::string_view key : kSortedKeys) {
    scratch.clear();
    put_present_bytes(scratch, 1, key);
    // The signal is dereferenced without a check, so by_key must know every key in kOcdGateKeys. A
    // gate that is off is still sent, as 0x10 0x00.
    put_present_bool(scratch, 2, pin_gate::OCD_GATE_SIGNALS.by_key(key)->peek());
    put_present_bytes(out, 11, scratch);
  }
}

// These fields sit directly in the snapshot, not in a nested message, so nothing passes through
// scratch. Without a stored lobby none of them is written, and the presence of the coordinates is
// what tells the two cases apart.
void put_lobby(std::string& out) {
  const auto lobby = lobby_location::load_lobby_location();
  if (!lobby) return;
  put_present_double(out, 12, lobby->lat());
  put_present_double(out, 13, lobby->lng());
  put_text(out, 14, lobby->label());
  put_int(out, 15, lobby->set_at_ms());
  put_text(out, 16, lobby->method());
  put_text(out, 17, lobby->place());
}

}  // namespace

// The calls follow the field numbers, and a new field belongs at its number's place: protobuf
// readers accept another order, but moving a call changes the bytes of an unchanged state.
std::string encode_local_user_state() {
  std::string out;
  std::string scratch;
  put_groups(out, scratch);                                              // 1
  put_home_events(out, scratch);                                         // 2
  put_reactions(out, scratch);                                           // 3
  for (const auto& [account, route] : contacts::load_contact_sources())  // 4, in key order
    put_text_map_entry(out, 4, account, route, scratch);
  if (auto stored = app_client_store::get_value<store::BrainrotActivityList>(economy::kBrainrotActivityKey)) {
    for (const auto& record : stored->entries()) put_record(out, 5, record, scratch);  // 5
  }
  put_texts(out, 6, friend_state::HANDLED_FRIEND_REQUESTS.peek());
  for (const wire::InboundDmMessage& message : inbound_dm_records::INBOUND_DM_MESSAGES.peek())  // 7
    put_record(out, 7, message, scratch);
  put_incoming_requests(out, scratch);  // 8
  put_texts(out, 9, friend_state::REPORTED_USERS.peek());
  if (auto hash = pin_gate::init_pin_hash()) put_text(out, 10, *hash);
  put_gates(out, scratch);  // 11
  put_lobby(out);           // 12 to 17
  put_int(out, 18, device_time::DEVICE_TZ_OFFSET_MINUTES.peek());
  // Tells whether a value is stored under the key at all; a stored false counts as true here.
  put_bool(out, 19,
           app_client_store::get_value<store::BoolValue>(device_time::kDeviceTzDetectedKey).has_value());
  // A position of 0 is still written, so it stays distinct from no stored position. NaN and the
  // infinities are dropped.
  if (auto scroll = home_scroll::load_home_scroll_return(); scroll && std::isfinite(*scroll))
    put_present_double(out, 20, *scroll);
  // Off leaves no bytes here, while the two discovery switches that follow are sent even when off.
  put_bool(out, 21, app::NEARBY_VISIBLE.peek());
  put_present_bool(out, 22, app_switches::DISCOVER_EMAIL.peek());
  put_present_bool(out, 23, app_switches::DISCOVER_USERNAME.peek());
  put_text(out, 24, birthday::PROFILE_BIRTHDAY.peek());
  put_bool(out, 25, birthday::birthday_confirmed());
  put_int(out, 26, birthday::load_birthday_set_at_ms());
  // The wire field is signed 32 bits: an unsigned count keeps its bits, and a
  // negative int32 is written sign-extended.
  put_int(out, 28, static_cast<std::int32_t>(lootbox::initial_lootbox_count()));
  put_int(out, 29, lootbox::load_lootbox_last_utc_hour());
  put_texts(out, 30, friend_state::CRITICAL_ALLOWED_PEERS.peek());
  return out;
}

}  // namespace tavik::user_state_sync
