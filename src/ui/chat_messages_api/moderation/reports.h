#pragma once
// User, message and group reports to the moderation service. Each shows its
// outcome through REPORT_RESULT and returns whether the report was accepted.
// Nothing is sent, and nothing shown, without a cached account record, a
// session or a reported id, or while a Law Enforcement inspection runs.
// Main thread only.

#include <cstdint>
#include <optional>
#include <string>

#include "veltra/task.h"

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

// A refusal passes the response gate; a banned account shows no result.
veltra::Task<bool> submit_report(ReportTarget target);

// A refusal does not pass the response gate.
veltra::Task<bool> submit_group_report(GroupReportTarget target);

}  // namespace tavik::api
