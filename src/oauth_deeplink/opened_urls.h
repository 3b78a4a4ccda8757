#pragma once
// The window shell's opened-URLs event: URLs that the system opened with the
// application (a link of its URL scheme, or a second start of the program
// that handed its URLs over). The host delivers each event; components
// register handlers for it. Main thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace tavik::oauth_deeplink {

using OpenedUrlsHandler = std::function<void(const std::vector<std::string>& urls)>;

// Keeps a handler registered while it lives.
class OpenedUrlsRegistration {
 public:
  OpenedUrlsRegistration() = default;
  explicit OpenedUrlsRegistration(std::uint64_t id) : id_(id) {}
  OpenedUrlsRegistration(OpenedUrlsRegistration&& other) noexcept : id_(std::exchange(other.id_, 0)) {}
  OpenedUrlsRegistration& operator=(OpenedUrlsRegistration&& other) noexcept;
  OpenedUrlsRegistration(const OpenedUrlsRegistration&) = delete;
  OpenedUrlsRegistration& operator=(const OpenedUrlsRegistration&) = delete;
  ~OpenedUrlsRegistration();

 private:
  std::uint64_t id_ = 0;
};

// Registers a handler. An event that came while no handler was registered
// (the program was started by the URL) is delivered at the next turn of the
// loop after the first registration.
[[nodiscard]] OpenedUrlsRegistration add_opened_urls_handler(OpenedUrlsHandler handler);

// Offers one event to every registered handler, in registration order.
void deliver_opened_urls(const std::vector<std::string>& urls);

}  // namespace tavik::oauth_deeplink
