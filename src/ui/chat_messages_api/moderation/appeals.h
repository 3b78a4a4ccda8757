#pragma once
// Moderation appeals (the ban, censor and group-lock notices start them).
// The outcome shows through REPORT_RESULT; the result says whether the
// appeal was accepted. Main thread only.

#include <cstdint>
#include <optional>
#include <string>

#include "veltra/task.h"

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

// Nothing is sent, and nothing shown, without any token or while a Law
// Enforcement inspection runs. A refusal passes the response gate.
veltra::Task<bool> submit_appeal(AppealTarget appeal);

}  // namespace tavik::api
