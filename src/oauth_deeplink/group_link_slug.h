#pragma once
// Group link codes: 10 characters of "abcdefghjkmnpqrstuvwxyz23456789" (no
// letters or digits that read alike).

#include <optional>
#include <string>
#include <string_view>

namespace tavik::oauth_deeplink {

bool is_group_link_code(std::string_view text);

// The code of a trimmed text that is a code itself, or "/g/" + code, or the
// chat web host + "/g/" + code, or "https://" + that; none otherwise.
std::optional<std::string> normalize_group_link_slug(std::string_view text, std::string_view chat_web_host);
// The same with the configured chat web host.
std::optional<std::string> normalize_group_link_slug(std::string_view text);

}  // namespace tavik::oauth_deeplink
