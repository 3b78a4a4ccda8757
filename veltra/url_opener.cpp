/*
 * Looks up the installed opener afresh on each call and passes its result back unchanged.
 */
#include "veltra/url_opener.h"

namespace veltra {

std::expected<void, std::string> open_url(const std::string& url) {
  UrlOpener* opener = UrlOpenerInstallation::current();
  if (opener == nullptr) return std::unexpected(std::string("no browser"));
  return opener->open(url);
}

}  // namespace veltra
