/*
 * Posts the sign-in request and folds its outcomes into success or one fixed text.
 */
#include "src/ui/app_background/session_tasks/le_login.h"

#include "src/ui/app_background/session_tasks/proto/le_login.pb.h"
#include "src/ui/chat_messages_api/request_pipeline.h"
#include "src/ui/chat_messages_api/service_urls.h"

namespace tavik::session_tasks {

veltra::Task<std::expected<void, std::string>> le_login() {
  api::ApiCall call{api::HttpMethod::Post, api::api_url("/v1/le/login"), {}, std::string()};
  api::set_protobuf_content_type(call);
  auto answer = co_await api::fetch_record<LeLoginResponse>(std::move(call), api::ObserveSend::No);
  // The missing answer is tested first, because ok() can be read only from a decoded record; a
  // record with ok unset fails as well.
  if (!answer || !answer->ok()) co_return std::unexpected(std::string(kLeLoginFailedText));
  co_return std::expected<void, std::string>();
}

}  // namespace tavik::session_tasks
