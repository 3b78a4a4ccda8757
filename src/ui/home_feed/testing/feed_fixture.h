/*
 * Lets a test describe accounts, chats, groups and DM origins in short calls that land in the
 * client store and in global signals. Msg values are plain descriptions until save_chat turns them
 * into wire messages. save_chat and add_genesis both go through received_dm, so either may run
 * first and the chat still has one record. Signals are changed by editing a peeked copy and
 * setting it back, which is what their readers react to.
 */
#pragma once
// Test support: a signed-in account and the local stores the Home feed reads,
// written the way their owners write them.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "client_store/testing/fresh_account.h"
#include "client_store/typed_access.h"
#include "src/models/clock.h"
#include "src/ui/chat_list/group_channels_cache/group_channels_cache.h"
#include "src/ui/chat_local/chat_cache.h"
#include "src/ui/chat_messages_api/account/profile_cache.h"
#include "src/ui/chat_messages_api/account/testing/cached_profile.h"
#include "src/ui/chat_messages_api/dm_routes/dm_genesis.h"
#include "src/ui/groups_api/group_lists.h"
#include "src/ui/local_store/me_cache.h"
#include "src/ui/local_store/proto/value_records.pb.h"
#include "src/ui/local_store/store_keys.h"
#include "src/ui/local_store/testing/sign_in.h"
#include "src/ui/state/inbound_dm_records/inbound_dm_records.h"
#include "src/ui/state/inbound_dm_records/received_dm_channels.h"
#include "wire/proto/chat_messages.pb.h"

namespace tavik::home_feed::testing {

inline constexpr const char* kOwn = "tavikaccountid1";
// Zero point of the time part in snowflake: a message dated exactly here has a time part of 0.
inline constexpr std::int64_t kSnowflakeEpochMs = 1'704'067'200'000;

// Whole seconds, the unit of sent_at and received_ts, while snowflake takes milliseconds.
inline std::int64_t now_s() { return models::now_unix_ms() / 1000; }

// Writes the session and the cached own profile with the same account id, so lookups through
// either one agree.
inline void sign_in(const std::string& account_id, const std::string& username) {
  local_store::testing::sign_in_as(account_id);
  api::MeResp me;
  me.set_tavikaccountid(account_id);
  me.set_username(username);
  app_client_store::set_value(local_store::kMeCacheKey, me);
}

using api::testing::cache_profile;

// sender and server_id are optional because save_chat calls their wire setters only when a value
// is there.
struct Msg {
  std::uint32_t id = 0;
  std::string text;
  std::int64_t sent_at = 0;
  bool outgoing = false;
  std::optional<std::string> sender;
  std::optional<std::int64_t> server_id;
  bool censored = false;
};

// A message from someone else.
inline Msg in(std::uint32_t id, std::string text, std::int64_t sent_at,
              std::optional<std::string> sender = {}, std::optional<std::int64_t> server_id = {}) {
  Msg m;
  m.id = id;
  m.text = std::move(text);
  m.sent_at = sent_at;
  m.sender = std::move(sender);
  m.server_id = server_id;
  return m;
}

// A message the user sent.
inline Msg own(std::uint32_t id, std::string text, std::int64_t sent_at) {
  // Built through `in` without the last two arguments, so an own message has neither sender nor
  // server id.
  Msg m = in(id, std::move(text), sent_at);
  m.outgoing = true;
  return m;
}

// The chat's received-DM record, made as the DM channel list makes it (titled
// by the peer's cached name, else its id) when the chat has none yet.
inline inbound_dm_records::ReceivedDmRecord& received_dm(
    std::vector<inbound_dm_records::ReceivedDmRecord>& list, const std::string& chat_id) {
  for (auto& r : list) {
    if (r.chat_id() == chat_id) return r;
  }
  // The peer is what follows the last '-': "app-dm:tavikaccountid1-tavikaccountid2" gives
  // "tavikaccountid2". With no '-' at all, npos + 1 wraps to 0 and the whole chat id is taken.
  std::string peer = chat_id.substr(chat_id.rfind('-') + 1);
  auto profile = api::cached_profile(peer);
  // The reference returned points into `list`, so it must not be used after another record is
  // added, which may move the elements.
  inbound_dm_records::ReceivedDmRecord& r = list.emplace_back();
  r.set_chat_id(chat_id);
  r.set_title(profile && !profile->display_name().empty() ? profile->display_name() : peer);
  return r;
}

inline bool is_direct_chat(const std::string& chat_id) {
  return chat_id.starts_with("app-dm:") || chat_id.starts_with("app-id-dm:");
}

// Messages are saved as delivered in the order given; nothing here sorts them or checks ids for
// duplicates.
inline void save_chat(const std::string& chat_id, const std::vector<Msg>& msgs) {
  if (is_direct_chat(chat_id)) {
    auto records = inbound_dm_records::RECEIVED_DM_CHANNELS.peek();
    // Called for its effect on the list: a missing record is added and an existing one keeps its
    // title.
    received_dm(records, chat_id);
    inbound_dm_records::RECEIVED_DM_CHANNELS.set(std::move(records));
  }
  std::vector<wire::ChatMessage> list;
  for (const Msg& m : msgs) {
    wire::ChatMessage c;
    c.set_id(m.id);
    c.set_text(m.text);
    c.set_sent_at_ts(m.sent_at);
    c.set_is_outgoing(m.outgoing);
    c.set_is_delivered(true);
    c.set_censored(m.censored);
    if (m.sender) c.set_sender_id(*m.sender);
    if (m.server_id) c.set_server_message_id(*m.server_id);
    list.push_back(std::move(c));
  }
  chat_local::save_chat_messages_local(chat_id, std::move(list));
}

// A plain store write, with no signal set here, so a feed that is already shown needs some other
// change to render again.
inline void set_last_opened(const std::string& chat_id, std::int64_t ms) {
  store::I64Value v;
  v.set_value(ms);
  app_client_store::set_value(local_store::last_opened_key(chat_id), v);
}

// The group with its channels, appended to USER_GROUPS.
inline void add_group(const std::string& id, const std::string& name,
                      const std::vector<std::string>& channels) {
  auto groups = groups_api::USER_GROUPS.peek();
  wire::UserGroupRecord g;
  g.set_id(id);
  g.set_name(name);
  groups.push_back(g);
  groups_api::USER_GROUPS.set(std::move(groups));
  chat_list::GroupChannelsCacheMap cache = chat_list::GROUP_CHANNELS_CACHE.peek();
  // The map creates the entry on first use. A second call with the same id would add its channels
  // to this entry, but would also append a second group record above.
  auto& list = (*cache.mutable_entries())[id];
  for (const std::string& c : channels) list.add_entries()->set_channel_uuid(c);
  chat_list::GROUP_CHANNELS_CACHE.set(std::move(cache));
}

// Writes the origin twice, as the DM's genesis record and on its received-DM record, so both name
// the same method and username.
inline void add_genesis(const std::string& chat_id, const std::string& method,
                        const std::string& peer_display, const std::string& peer_username) {
  api::DmGenesisRecord r;
  r.set_method(method);
  r.set_peer_display(peer_display);
  r.set_peer_username(peer_username);
  api::put_dm_genesis(chat_id, r);
  // The chat began here: its record names how and through whom.
  auto records = inbound_dm_records::RECEIVED_DM_CHANNELS.peek();
  auto& record = received_dm(records, chat_id);
  record.set_handle_label(peer_username);
  record.set_discovery_method(method);
  // A title equal to the peer's id is the fallback from received_dm when no name was cached, and
  // only that is replaced. A title such as "Dee" stays.
  if (record.title() == chat_id.substr(chat_id.rfind('-') + 1)) record.set_title(peer_username);
  inbound_dm_records::RECEIVED_DM_CHANNELS.set(std::move(records));
}

// A server message id whose time is `unix_ms`, with `low` in its low bits.
inline std::int64_t snowflake(std::int64_t unix_ms, std::int64_t low = 0) {
  // The time sits above the low 22 bits: 1 ms after the epoch gives 4194304. `low` must stay below
  // that value or it changes the time bits, and two ids in the same millisecond need different
  // `low` values.
  return ((unix_ms - kSnowflakeEpochMs) << 22) | low;
}

// received_ts is the current time whatever msg_id says, so an id dated in the past still counts as
// received now.
inline wire::InboundDmMessage inbound(const std::string& chat_id, const std::string& body,
                                      std::int64_t msg_id) {
  wire::InboundDmMessage r;
  r.set_chat_id(chat_id);
  r.set_body(body);
  r.set_msg_id(msg_id);
  r.set_received_ts(now_s());
  return r;
}

}  // namespace tavik::home_feed::testing
