#include "src/ui/brainrot_catalog/lootbox/lootbox_balance_sync.h"

#include <algorithm>

#include "src/ui/brainrot_catalog/lootbox/lootbox_state.h"
#include "src/ui/chat_messages_api/lootbox/lootbox_balance.h"

namespace tavik::lootbox {

veltra::Task<void> lootbox_balance_task(veltra::Signal<std::uint32_t> lootbox_count) {
  (void)co_await read_lootbox_balance(lootbox_count);
}

veltra::Task<bool> read_lootbox_balance(veltra::Signal<std::uint32_t> lootbox_count) {
  // An answer for an account that signed out (or was replaced) meanwhile
  // comes back as SignedOut: it is not this account's pair.
  const auto balance = co_await api::fetch_lootbox_balance();
  if (!balance) co_return false;
  const auto count = static_cast<std::uint32_t>(std::max(balance->box_count(), 0));
  const std::int64_t hour = balance->last_credit_hour();
  lootbox_count.set(count);
  LOOTBOX_LAST_UTC_HOUR.set(hour);
  store_lootbox_state(count, hour);
  co_return true;
}

}  // namespace tavik::lootbox
