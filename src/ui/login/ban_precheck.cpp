/*
 * Sends an address to the ban check and returns the decoded answer, or nothing when no usable
 * answer arrives. Callers must tell these apart: an empty result means the question stayed open,
 * while an answer may itself say banned or not.
 */
#include "src/ui/login/ban_precheck.h"

#include <utility>

#include "src/ui/chat_messages_api/http_client.h"
#include "src/ui/chat_messages_api/service_hosts.h"
#include "src/ui/chat_messages_api/service_urls.h"
#include "veltra/logging.h"

namespace tavik::login {

// The address is taken by value so that it belongs to the coroutine and not to the caller.
veltra::Task<std::optional<BanPrecheckResponse>> fetch_ban_precheck(std::string email) {
  BanPrecheckRequest body;
  body.set_email(std::move(email));
  api::HttpRequest request{api::HttpMethod::Post,
                           api::api_url("/v1/ban-precheck"),
                           {{"content-type", "application/x-protobuf"}},
                           body.SerializeAsString(),
                           api::service_hosts().test_ca_file};
  api::HttpOutcome outcome = co_await api::http_client()->send(std::move(request));
  // The first test catches a request that got no response, the second a response with a failing
  // status; the body is read only after both pass.
  if (!outcome || !outcome->is_success()) {
    veltra::log::logger("login")->info("ban pre-check: no answer, going on");
    co_return std::nullopt;
  }
  BanPrecheckResponse answer;
  if (!answer.ParseFromString(outcome->body)) co_return std::nullopt;
  co_return answer;
}

}  // namespace tavik::login
