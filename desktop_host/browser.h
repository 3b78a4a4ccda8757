#pragma once
// Opening a link in the user's default browser or mail client.

#include <expected>
#include <string>

namespace tavik::desktop_host {

std::expected<void, std::string> open_in_default_browser(const std::string& url);

}  // namespace tavik::desktop_host
