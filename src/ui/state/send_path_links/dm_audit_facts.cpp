/*
 * Gathers the facts for the audit line of one chat, and gives none unless both the start method
 * and the genesis record are found. The session and the cached account record are optional: when
 * either is missing, its fields keep their defaults. The group name is looked up only for a chat
 * that began in a group.
 */
#include "src/ui/state/send_path_links/dm_audit_facts.h"

#include <string>
#include <utility>

#include "client_store/typed_access.h"
#include "src/ui/chat_messages_api/dm_routes/dm_genesis.h"
#include "src/ui/groups_api/group_display.h"
#include "src/ui/local_store/account_session_store.h"
#include "src/ui/local_store/me_cache.h"
#include "src/ui/state/dm_genesis/dm_start_methods.h"

namespace tavik::app {

namespace {
constexpr std::string_view kGroupMethodPrefix = "group:";
}  // namespace

std::optional<api::DmAuditFacts> dm_audit_facts_for(std::string_view chat_id) {
  std::optional<std::string> method = dm_genesis::dm_start_method_for(chat_id);
  if (!method) return std::nullopt;
  const std::optional<api::DmGenesisRecord> genesis = api::dm_genesis_for(chat_id);
  if (!genesis) return std::nullopt;

  api::DmAuditFacts facts;
  facts.method = std::move(*method);
  facts.i_initiated = genesis->i_initiated();
  facts.peer_email = genesis->peer_email();
  facts.peer_phone = genesis->peer_phone();
  facts.peer_username = genesis->peer_username();
  if (auto session = app_client_store::get_value<models::AccountSession>())
    facts.own_email = session->email();
  if (auto me = local_store::load_cached_me()) {
    facts.own_username = me->username();
    facts.own_phone = me->phone();
  }
  // Reads facts.method because the local one was moved from above. For "group:g1" the part after
  // the six-character prefix, "g1", is the id to look up.
  if (facts.method.starts_with(kGroupMethodPrefix)) {
    facts.group_name = groups_api::lookup_group_display(facts.method.substr(kGroupMethodPrefix.size())).name;
  }
  return facts;
}

}  // namespace tavik::app
