// A hostile user-state pull merged into a seeded device: the snapshot bytes,
// then the read-state and chat-view answers. The input is the snapshot's
// length as four little-endian bytes, the snapshot, and the two JSON texts
// separated by a zero byte. Besides not crashing: the lootbox count never
// drops and its hour is the later one, the Home feed and the inbound DMs stay
// within 2,000, no store key outside the 26 gate switches is written for a
// gate, a stored lobby has finite coordinates, a read cursor never moves
// back, the device's pushed bytes decode, and protobuf encodes that record to the same bytes, and a
// second merge of the same snapshot changes nothing while no list reached
// its cap.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>

#include "client_store/store_map.h"
#include "client_store/testing/fresh_account.h"
#include "client_store/typed_access.h"
#include "fuzz/support/quiet_main_thread.h"
#include "src/models/proto/account_session.pb.h"
#include "src/ui/brainrot_catalog/lootbox/lootbox_state.h"
#include "src/ui/contacts/lobby_location/lobby_location.h"
#include "src/ui/groups_api/group_lists.h"
#include "src/ui/local_store/account_session_store.h"
#include "src/ui/local_store/proto/value_records.pb.h"
#include "src/ui/local_store/store_keys.h"
#include "src/ui/read_state_api/me_view_state.h"
#include "src/ui/state/home_notifications/home_feed.h"
#include "src/ui/state/inbound_dm_records/inbound_dm_records.h"
#include "src/ui/state/user_state_sync/records/read_state_pull.h"
#include "src/ui/state/user_state_sync/records/user_state_merge.h"
#include "src/ui/state/user_state_sync/records/user_state_snapshot.h"
#include "veltra/testing/run.h"
#include "wire/account_state_codec.h"

namespace {

using namespace tavik;

constexpr std::int64_t kLocalHour = 1'000;
constexpr std::int64_t kLocalCursor = 500;

void check(bool ok) {
  if (!ok) std::abort();
}

// Without an access token: the follow-ups a merge asks for end as signed out.
void seed_device() {
  models::AccountSession session;
  session.set_tavikaccountid("tavikaccountid7");
  app_client_store::set_value(session);
  wire::UserGroupRecord group;
  group.set_id("g");
  group.set_name("Local");
  group.set_searchability_revision(3);
  groups_api::USER_GROUPS.set({group});
  groups_api::save_user_groups({group});
  store::HomeEventRecord event;
  event.set_id(1);
  home_notifications::HOME_FEED_EVENTS.set({event});
  lootbox::store_lootbox_state(4'294'967'290u, kLocalHour);
  store::I64Value cursor;
  cursor.set_value(kLocalCursor);
  app_client_store::set_value(local_store::last_seen_key("c"), cursor);
}

std::map<std::string, std::string> whole_store() {
  std::map<std::string, std::string> store;
  for (const std::string& key : app_client_store::keys_with_prefix("")) {
    if (const std::string* bytes = app_client_store::detail::find_bytes(key)) store[key] = *bytes;
  }
  return store;
}

void check_device() {
  check(lootbox::initial_lootbox_count() >= 4'294'967'290u);
  check(lootbox::load_lootbox_last_utc_hour() >= kLocalHour);
  check(home_notifications::HOME_FEED_EVENTS.peek().size() <= 2'000);
  check(inbound_dm_records::INBOUND_DM_MESSAGES.peek().size() <= 2'000);
  check(app_client_store::keys_with_prefix("app.chat.ocd_gate_").size() <= 26);
  if (auto lobby = lobby_location::load_lobby_location())
    check(std::isfinite(lobby->lat()) && std::isfinite(lobby->lng()));
  check(groups_api::USER_GROUPS.peek().at(0).name() == "Local");
  // What the device would push reads back, and protobuf writes it alike.
  const std::string pushed = user_state_sync::encode_local_user_state();
  auto again = wire::decode_user_state_snapshot(pushed);
  check(again.has_value());
  check(wire::encode_user_state_snapshot(*again) == pushed);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tavik::fuzz::start_quiet_main_thread();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  app_client_store::testing::start_fresh_account();
  seed_device();
  std::string_view rest(reinterpret_cast<const char*>(data) + 4, size - 4);
  const std::size_t length = data[0] | (data[1] << 8) | (data[2] << 16) | (std::size_t{data[3]} << 24);
  const std::string_view snapshot_bytes = rest.substr(0, length);
  rest.remove_prefix(snapshot_bytes.size());
  const std::size_t split = rest.find('\0');
  const std::string_view read_state = rest.substr(0, split);
  const std::string_view chat_view = split == std::string_view::npos ? "" : rest.substr(split + 1);

  if (auto snapshot = wire::decode_user_state_snapshot(snapshot_bytes)) {
    user_state_sync::apply_user_state_snapshot(*snapshot);
    check_device();
    const bool below_caps = home_notifications::HOME_FEED_EVENTS.peek().size() < 2'000 &&
                            inbound_dm_records::INBOUND_DM_MESSAGES.peek().size() < 2'000;
    const auto once = whole_store();
    user_state_sync::apply_user_state_snapshot(*snapshot);
    if (below_caps) check(whole_store() == once);
  }
  if (auto cursors = api::parse_read_cursors(read_state)) {
    user_state_sync::apply_read_cursors(*cursors);
    check(app_client_store::get_value<store::I64Value>(local_store::last_seen_key("c"))->value() >=
          kLocalCursor);
  }
  if (auto states = api::parse_chat_view_states(chat_view)) user_state_sync::apply_chat_view_states(*states);
  veltra::testing::run_until_idle();
  return 0;
}
