#pragma once
// Moderation appeals (the ban, censor and group-lock notices start them):
// the request and the service's answer. Showing the outcome is the
// moderation flow's. Main thread only.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>

#include "src/ui/chat_messages_api/moderation/moderation_send.h"
#include "veltra/task.h"
#include "wire/proto/moderation_records.pb.h"

namespace tavik::api {

struct AppealTarget {
  std::string kind;  // what is appealed
  std::string chat_id;
  std::int64_t message_id = 0;
  std::string target_id;
  // The notice's appeal token, which works after a ban ended the session;
  // without one the session's token is used.
  std::optional<std::string> appeal_token;
};

// Nothing is sent without any token. A refusal passes the response gate.
veltra::Task<std::expected<wire::AppealSubmitResponse, SubmitFailure>> submit_appeal(AppealTarget appeal);

}  // namespace tavik::api
