#pragma once
// Reports and appeals as the user sees them: each request's outcome shows
// through REPORT_RESULT, and the result says whether the service accepted
// it. Nothing sent and a session the answer ended show nothing. Main thread
// only.

#include <string_view>

#include "src/ui/chat_messages_api/moderation/appeals.h"
#include "src/ui/chat_messages_api/moderation/reports.h"
#include "veltra/task.h"

namespace tavik::moderation_flow {

veltra::Task<bool> submit_report(api::ReportTarget target);
veltra::Task<bool> submit_group_report(api::GroupReportTarget target);

// What a group report names: the group's stored row (its name unless empty,
// photo, creation time and slug), else the id and `title`.
api::GroupReportTarget group_report_target(std::string_view group_id, std::string_view title);
veltra::Task<bool> submit_appeal(api::AppealTarget appeal);

}  // namespace tavik::moderation_flow
