#pragma once
// What the inbound-DM step needs of chat opening, which sits beside it and
// calls it: installed once by the wiring root. Main thread only.

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace tavik::dm_inbound {

struct DmInboundServices {
  // True when the DM chat's peer is the signed-in user. Unset: no chat is
  // taken for the user's own.
  std::function<bool(std::string_view chat_id)> is_self_account;
  // The peer's account number stored for the DM chat. Unset: none is known,
  // so no room resolution is started.
  std::function<std::optional<std::int64_t>(std::string_view chat_id)> lookup_dm_peer_account_number;
};

void set_dm_inbound_services(DmInboundServices services);
const DmInboundServices& dm_inbound_services();

}  // namespace tavik::dm_inbound
