#pragma once
// Opening a link in the user's default browser or mail client, and the
// runtime's URL opener port that the host installs with it.

#include <expected>
#include <string>

#include "veltra/url_opener.h"

namespace tavik::desktop_host {

std::expected<void, std::string> open_in_default_browser(const std::string& url);

class DefaultBrowser final : public veltra::UrlOpener {
 public:
  std::expected<void, std::string> open(const std::string& url) override {
    return open_in_default_browser(url);
  }
};

}  // namespace tavik::desktop_host
