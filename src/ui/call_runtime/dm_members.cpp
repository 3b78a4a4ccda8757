/*
 * Turns away a frame from an account foreign to a direct chat, comparing the signed-in account
 * first and the known peer second, and warns only when it drops.
 */
#include "src/ui/call_runtime/dm_members.h"

#include <optional>
#include <string>

#include "src/ui/state/identity/identity.h"
#include "src/ui/state/inbound_dm_records/dm_peer_account.h"
#include "veltra/logging.h"

namespace tavik::call_runtime::detail {

bool from_outside_dm(std::string_view channel, std::string_view account, std::string_view what) {
  if (identity::is_signed_in_account(account)) return false;
  const std::optional<std::string> peer = inbound_dm_records::dm_peer_account_id(channel);
  // Without a known peer nobody can be judged, so the frame passes.
  if (!peer || *peer == account) return false;
  veltra::log::logger("app::ui::call_runtime")
      ->warn("{} in direct chat {} dropped: {} is not its member", what, channel, account);
  return true;
}

}  // namespace tavik::call_runtime::detail
