#pragma once
// Whether a failed media upload can never succeed, and the reason shown for
// it. Pure text.

#include <optional>
#include <string>
#include <string_view>

namespace tavik::api {

// The reason of a permanent failure; none for a failure worth retrying.
std::optional<std::string> media_failure_reason(std::string_view upload_error);

}  // namespace tavik::api
