/*
 * Decides whether a chat is with oneself by comparing peer numbers first and user names second.
 */
#include "src/ui/state/chat_open/self_account.h"

#include <string>

#include "src/models/account_number.h"
#include "src/models/ascii_case.h"
#include "src/ui/chat_messages_api/dm_routes/dm_genesis.h"
#include "src/ui/local_store/me_cache.h"
#include "src/ui/state/chat_open/dm_peer_numbers.h"

namespace tavik::chat_open {

bool is_self_account(std::string_view chat_id) {
  const std::optional<api::MeResp> me = local_store::load_cached_me();
  if (!me) return false;
  if (auto own = models::account_number_from_key(me->tavikaccountid()); own && *own > 0) {
    // A chat without a stored number compares unequal and goes on to the name check, as does one
    // with another number.
    if (lookup_dm_peer_account_number(chat_id) == own) return true;
  }
  const std::string own_name = models::user_name_key(me->username());
  // Without this, a blank own name would match a genesis record whose peer name is blank too.
  if (own_name.empty()) return false;
  const std::optional<api::DmGenesisRecord> genesis = api::dm_genesis_for(chat_id);
  return genesis && models::user_name_key(genesis->peer_username()) == own_name;
}

}  // namespace tavik::chat_open
