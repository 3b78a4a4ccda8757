/*
 * Coroutines that fetch the wallet balance and the card inventory and write an answer into the
 * matching signals. The combined refresh awaits its steps one at a time, so a later request starts
 * only after the earlier one has finished, whether or not that one succeeded.
 */
#include "src/ui/state/economy/economy_fetches.h"

#include "src/ui/brainrot_catalog/lootbox/lootbox_balance_sync.h"
#include "src/ui/brainrot_catalog/lootbox/lootbox_state.h"
#include "src/ui/chat_messages_api/generic_requests.h"
#include "src/ui/chat_messages_api/request_pipeline.h"
#include "src/ui/chat_messages_api/service_urls.h"
#include "src/ui/state/economy/card_holdings.h"
#include "src/ui/state/economy/proto/wallet.pb.h"

namespace tavik::economy {

veltra::Task<void> fetch_wallet_balance() {
  auto answer = co_await api::fetch_record<WalletBalanceResponse>(api::get_call(api::api_url("/v1/wallet")),
                                                                  api::ObserveSend::Yes);
  if (answer) WALLET_BALANCE.set(answer->balance());
}

veltra::Task<void> fetch_brainrot_inventory() {
  auto answer = co_await api::get_brainrot_inventory("/v1/brainrots/inventory");
  // Leaves before either map is touched, so a failed request cannot change one and not the other.
  if (!answer) co_return;
  BRAINROT_OWNERSHIP.set(inventory_counts_to_map(answer->counts()));
  BRAINROT_GOLDEN.set(inventory_counts_to_map(answer->golden_counts()));
}

veltra::Task<void> refresh_collectibles() {
  co_await fetch_brainrot_inventory();
  co_await fetch_wallet_balance();
  co_await lootbox::lootbox_balance_task(lootbox::LOOTBOX_COUNT.signal());
}

}  // namespace tavik::economy
