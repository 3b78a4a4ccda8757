#pragma once
// User, message and group reports to the moderation service: the request
// and the service's answer. Showing the outcome is the moderation flow's.
// Nothing is sent without a cached account record, a session or a reported
// id. Main thread only.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>

#include "src/ui/chat_messages_api/moderation/moderation_send.h"
#include "veltra/task.h"
#include "wire/proto/moderation_records.pb.h"

namespace tavik::api {

struct ReportTarget {
  std::string kind;  // "profile" from the profile card, "message" for a message
  std::string reported_account_id;
  std::optional<std::string> chat_id;
  std::optional<std::int64_t> message_id;
  std::optional<std::string> message_body;
  std::optional<std::string> reason;
};

struct GroupReportTarget {
  std::string group_id;
  std::string group_name;
  std::string group_photo_url;
  std::int64_t group_created_ms = 0;
  std::string group_url_slug;
  std::optional<std::string> reason;
};

// A refusal passes the response gate.
veltra::Task<std::expected<wire::ReportSubmitResponse, SubmitFailure>> submit_report(ReportTarget target);

// A refusal does not pass the response gate.
veltra::Task<std::expected<wire::ReportSubmitResponse, SubmitFailure>> submit_group_report(
    GroupReportTarget target);

}  // namespace tavik::api
