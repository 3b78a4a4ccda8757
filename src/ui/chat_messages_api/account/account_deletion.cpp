/*
 * Builds the three calls behind the own account's deletion and awaits each through the common
 * request pipeline, keeping no state between them. Reading the status and requesting deletion
 * decode the same record, so the answer to a request already shows the resulting state.
 */
#include "src/ui/chat_messages_api/account/account_deletion.h"

#include "src/ui/chat_messages_api/request_pipeline.h"
#include "src/ui/chat_messages_api/service_urls.h"

namespace tavik::api {

veltra::Task<std::expected<AccountDeletionState, ApiError>> fetch_account_deletion_state() {
  co_return co_await fetch_record<AccountDeletionState>(get_call(api_url("/v1/account/delete/status")),
                                                        ObserveSend::Yes);
}

veltra::Task<std::expected<AccountDeletionState, ApiError>> request_account_deletion() {
  const RequestAccountDeletion body;
  co_return co_await fetch_record<AccountDeletionState>(
      protobuf_call(HttpMethod::Post, api_url("/v1/account/delete"), body), ObserveSend::Yes);
}

veltra::Task<std::expected<void, ApiError>> cancel_account_deletion() {
  const CancelAccountDeletion body;
  // Cancelling yields success or an error but no state; a caller that needs the new state has to
  // fetch it.
  co_return co_await send_for_status(
      protobuf_call(HttpMethod::Post, api_url("/v1/account/delete/cancel"), body), ObserveSend::Yes);
}

}  // namespace tavik::api
