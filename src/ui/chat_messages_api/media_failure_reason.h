#pragma once
// Whether a failed media upload can never succeed, and the reason shown for
// it. Pure text.

#include <optional>
#include <string>
#include <string_view>

namespace tavik::api {

// The page's refusals of an object over the 500 MB cap.
inline constexpr std::string_view kFileOverCapText =
    "This upload is over 500 MB. Sent without compression -- only up to 500 MB is supported.";
inline constexpr std::string_view kImageOverCapText =
    "This image is too large to send, even after compression.";

// The reason of a permanent failure; none for a failure worth retrying.
std::optional<std::string> media_failure_reason(std::string_view upload_error);

// The user's text for an upload failure code that another try cannot mend
// ("upload limit reached", "file too large", ...); none for the others, such
// as a lost connection. The same codes as media_failure_reason: the ticket
// attachments show this text where a chat's failed media shows the reason.
inline std::optional<std::string> describe_upload_failure(std::string_view code) {
  return media_failure_reason(code);
}

}  // namespace tavik::api
