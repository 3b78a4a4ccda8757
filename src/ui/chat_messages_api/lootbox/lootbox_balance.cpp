/*
 * Fetches the lootbox count with one authorised GET and passes the decoded record or the error
 * straight on, while the send-result observer sees the outcome.
 */
#include "src/ui/chat_messages_api/lootbox/lootbox_balance.h"

#include "src/ui/chat_messages_api/request_pipeline.h"
#include "src/ui/chat_messages_api/service_urls.h"

namespace tavik::api {

veltra::Task<std::expected<wire::LootboxBalanceResponse, ApiError>> fetch_lootbox_balance() {
  co_return co_await fetch_record<wire::LootboxBalanceResponse>(get_call(api_url("/v1/brainrots/lootboxes")),
                                                                ObserveSend::Yes);
}

}  // namespace tavik::api
