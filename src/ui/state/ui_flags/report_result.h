#pragma once
// The outcome of a report or an appeal, shown by the report result modal.

#include <string>
#include <string_view>

namespace tavik::ui_flags {

// Replaces any result that is showing.
void show_report_result(std::string title, std::string body);

// The fixed texts that the report and appeal requests show.
inline constexpr std::string_view kReportSubmittedTitle = "Report submitted.";
inline constexpr std::string_view kReportSubmittedBody =
    "Thanks for letting us know. The report has been sent to Tavik’s moderation queue.";
inline constexpr std::string_view kAlreadyReportedTitle = "Already reported";
inline constexpr std::string_view kReportFailedTitle = "Couldn’t submit report";
inline constexpr std::string_view kAppealFailedTitle = "Couldn’t submit appeal";
inline constexpr std::string_view kTryAgainBody = "Please try again.";
inline constexpr std::string_view kCheckConnectionBody = "Check your connection and try again.";
inline constexpr std::string_view kPeerUnknownBody =
    "We couldn’t identify this account yet. Reopen the chat and try again.";

}  // namespace tavik::ui_flags
