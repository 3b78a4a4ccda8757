#pragma once
// Opening a link outside the application, in the user's default browser or
// mail client. The host installs the desktop's launcher; tests install a
// fake. Which links may leave is the caller's check. Main thread only.
//
//   if (auto opened = veltra::open_url("https://example.com/"); !opened) log(opened.error());

#include <expected>
#include <string>

#include "veltra/port.h"

namespace veltra {

class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  // The error is the desktop's reason ("no handler", ...).
  virtual std::expected<void, std::string> open(const std::string& url) = 0;
};

// Makes `opener` the installed one while this object lives; the previous
// one comes back afterwards.
using UrlOpenerInstallation = PortInstallation<UrlOpener>;

// Opens `url` with the installed opener; fails with "no browser" when there
// is none.
std::expected<void, std::string> open_url(const std::string& url);

}  // namespace veltra
