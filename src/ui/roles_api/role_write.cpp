/*
 * Sends one prepared write and reduces whatever happens to a RoleCallError. Local refusals come
 * first, then the authorized request, then the write's own reading of the answer, and last the
 * status table. A failure without an answer leaves through a logged early exit, where Retryable or
 * Rejected tells the caller whether asking again can help.
 */
#include "src/ui/roles_api/role_write.h"

#include <fmt/format.h>

#include <utility>

#include "src/ui/chat_messages_api/response_gate.h"
#include "src/ui/chat_messages_api/service_urls.h"
#include "src/ui/state/le_mode/le_mode.h"
#include "veltra/logging.h"

namespace tavik::roles_api {

namespace {

auto logger() { return veltra::log::logger("roles_api"); }

}  // namespace

RoleWriteTexts role_write_texts(std::string_view op) {
  return {fmt::format("{}: no auth token (signed out?) \u2014 not sent", op),
          fmt::format("{}: request never reached the gateway", op), fmt::format("{}: gateway refused", op)};
}

// write is taken by value, so the coroutine frame keeps its texts and functions alive across the
// await.
veltra::Task<RoleCallError> send_role_write(RoleWrite write) {
  // Comes before the path check, so a refused path also answers Retryable while an inspection
  // runs, and Rejected afterwards.
  if (le_mode::le_writes_refused()) {
    // Nothing is sent while an inspection runs; the write may be asked again after it.
    logger()->info("{} {} (not sent: an inspection runs)", write.texts.refused, write.subject);
    co_return RoleCallError::of(RoleCallError::Kind::Retryable);
  }
  if (!write.path) {
    // Refused before sending (an id that is not plain): no retry helps.
    logger()->warn("{} {} (not sent: the path is not plain)", write.texts.refused, write.subject);
    co_return RoleCallError::rejected(0);
  }
  auto answer = co_await api::send_authorized(write.call(api::api_url(*write.path)), api::ObserveSend::No);
  if (!answer) {
    switch (answer.error().kind) {
      case api::ApiError::Kind::SignedOut:
        logger()->warn("{} {}", write.texts.no_token, write.subject);
        co_return RoleCallError::of(RoleCallError::Kind::Retryable);
      case api::ApiError::Kind::BadRequest:
        logger()->warn("{} {} (not sent: the path is not plain)", write.texts.refused, write.subject);
        co_return RoleCallError::rejected(0);
      // Any other error kind counts as transport trouble and may be asked again.
      default:
        logger()->warn("{} {}", write.texts.transport, write.subject);
        co_return RoleCallError::of(RoleCallError::Kind::Retryable);
    }
  }
  // Must run before role_call_status, or a delete's 404 would come out as MissingRole instead of
  // Ok.
  if (write.own_meaning) {
    if (auto own = write.own_meaning(*answer)) co_return *own;
  }
  const RoleCallError outcome = role_call_status(answer->status);
  if (outcome.ok()) co_return outcome;
  logger()->warn("{} {} status={} code={}", write.texts.refused, write.subject, answer->status,
                 static_cast<int>(outcome.kind));
  // Sees refusals only: an Ok has returned above, and so has an outcome from own_meaning.
  api::intercept_ban_response(*answer);
  co_return outcome;
}

}  // namespace tavik::roles_api
