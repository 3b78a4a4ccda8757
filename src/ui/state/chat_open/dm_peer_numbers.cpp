/*
 * Keeps one stored map from chat id to peer account number and works out a number when the map has
 * none. The map is loaded, changed and written back as a whole, with no copy kept in memory.
 * peer_account_number only reads: a caller that wants its answer kept passes it to
 * remember_dm_peer_account_number.
 */
#include "src/ui/state/chat_open/dm_peer_numbers.h"

#include "client_store/typed_access.h"
#include "src/models/account_number.h"
#include "src/models/ascii_case.h"
#include "src/models/chat_ids.h"
#include "src/ui/chat_messages_api/account/profile_cache.h"
#include "src/ui/chat_messages_api/dm_routes/dm_routes.h"
#include "src/ui/local_store/proto/value_records.pb.h"
#include "src/ui/state/identity/identity.h"

namespace tavik::chat_open {

namespace {

store::I64MapValue load_numbers() {
  return app_client_store::get_value<store::I64MapValue>(kDmPeerAccountNumbersKey)
      .value_or(store::I64MapValue{});
}

}  // namespace

std::optional<std::int64_t> lookup_dm_peer_account_number(std::string_view chat_id) {
  const store::I64MapValue numbers = load_numbers();
  // find leaves the map unchanged for an unknown chat, where operator[] would add an entry of 0.
  auto it = numbers.entries().find(std::string(chat_id));
  if (it == numbers.entries().end()) return std::nullopt;
  return it->second;
}

void remember_dm_peer_account_number(std::string_view chat_id, std::int64_t number) {
  if (number == 0) return;
  store::I64MapValue numbers = load_numbers();
  auto& entries = *numbers.mutable_entries();
  // An unchanged number costs no store write; a different one replaces the old entry.
  if (auto it = entries.find(std::string(chat_id)); it != entries.end() && it->second == number) return;
  entries[std::string(chat_id)] = number;
  app_client_store::set_value(kDmPeerAccountNumbersKey, numbers);
}

std::optional<std::string> account_key_for(std::int64_t number) {
  if (number < 1) return std::nullopt;
  return std::string(models::kAccountIdPrefix) + std::to_string(number);
}

std::optional<std::int64_t> peer_account_number(std::string_view chat_id, std::string_view name) {
  if (auto stored = lookup_dm_peer_account_number(chat_id)) return stored;
  // A direct chat's id names both accounts: the one that is not ours is the
  // peer, known before any profile or friend list has loaded.
  if (models::is_dm_chat_id(chat_id)) {
    // For "app-dm:tavikaccountid12-tavikaccountid7" with account 7 signed in, first is
    // "tavikaccountid12", second is "tavikaccountid7", and the result is 12.
    const std::string_view pair = chat_id.substr(models::kDmChatIdPrefix.size());
    const auto dash = pair.find('-');
    const std::string_view first = pair.substr(0, dash);
    const std::string_view second = pair.substr(dash + 1);
    std::optional<std::string_view> other;
    if (identity::is_signed_in_account(first)) other = second;
    if (identity::is_signed_in_account(second)) other = first;
    // When neither half is the signed-in account, as when nobody is signed in, the id cannot tell
    // which one is the peer and the name decides.
    if (other) {
      if (auto number = models::account_number_from_key(*other); number && *number > 0) return number;
    }
  }
  if (const std::string handle = models::user_name_key(name); !handle.empty()) {
    if (auto account = api::friend_graph_account_for_handle(handle)) {
      if (auto number = models::account_number_from_key(*account)) return number;
    }
  }
  // Gets the name as the caller gave it, not the normalised handle used for the friend graph.
  if (auto profile = api::cached_profile_lookup(name)) {
    if (auto number = models::account_number_from_key(profile->tavikaccountid()); number && *number > 0) {
      return number;
    }
  }
  return std::nullopt;
}

}  // namespace tavik::chat_open
