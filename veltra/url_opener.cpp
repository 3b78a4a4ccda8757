#include "veltra/url_opener.h"

#include <utility>

#include "veltra/main_thread.h"

namespace veltra {

namespace {
UrlOpener* g_opener = nullptr;
}  // namespace

UrlOpenerInstallation::UrlOpenerInstallation(UrlOpener& opener)
    : installed_(&opener), previous_(std::exchange(g_opener, &opener)) {
  assert_main_thread("UrlOpenerInstallation");
}

UrlOpenerInstallation::~UrlOpenerInstallation() {
  if (g_opener == installed_) g_opener = previous_;
}

std::expected<void, std::string> open_url(const std::string& url) {
  assert_main_thread("veltra::open_url");
  if (g_opener == nullptr) return std::unexpected(std::string("no browser"));
  return g_opener->open(url);
}

}  // namespace veltra
