/*
 * Keeps handlers in one registry shared by the whole process and offers incoming URLs to them.
 * Registering stores a handler under a fresh id, and the returned registration object erases that
 * entry when it is destroyed or assigned over. An event that finds no handler waits in the
 * registry until a registration posts it for delivery.
 */
#include "src/oauth_deeplink/opened_urls.h"

#include <map>
#include <optional>
#include <utility>

#include "veltra/main_thread.h"

namespace tavik::oauth_deeplink {

namespace {

struct Registry {
  std::map<std::uint64_t, OpenedUrlsHandler> handlers;  // ids rise: registration order
  // Starts at 1 because id 0 marks a registration that holds nothing.
  std::uint64_t next_id = 1;
  std::optional<std::vector<std::string>> undelivered;
};

Registry& registry() {
  static Registry instance;
  return instance;
}

}  // namespace

OpenedUrlsRegistration& OpenedUrlsRegistration::operator=(OpenedUrlsRegistration&& other) noexcept {
  if (this != &other) {
    if (id_ != 0) registry().handlers.erase(id_);
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}

OpenedUrlsRegistration::~OpenedUrlsRegistration() {
  if (id_ != 0) registry().handlers.erase(id_);
}

OpenedUrlsRegistration add_opened_urls_handler(OpenedUrlsHandler handler) {
  veltra::assert_main_thread("add_opened_urls_handler");
  Registry& r = registry();
  std::uint64_t id = r.next_id++;
  r.handlers.emplace(id, std::move(handler));
  // Handed over at the next turn, not inside the registering render.
  if (auto waiting = std::exchange(r.undelivered, std::nullopt)) {
    veltra::post_to_main([urls = std::move(*waiting)] { deliver_opened_urls(urls); });
  }
  return OpenedUrlsRegistration(id);
}

void deliver_opened_urls(const std::vector<std::string>& urls) {
  veltra::assert_main_thread("deliver_opened_urls");
  Registry& r = registry();
  if (r.handlers.empty()) {
    r.undelivered = urls;
    return;
  }
  // A handler may register or drop handlers: walk a copy of the ids.
  std::vector<std::uint64_t> ids;
  for (const auto& [id, handler] : r.handlers) ids.push_back(id);
  // With ids 1, 2 and 3, if handler 1 drops 2 and adds 4, then 1 and 3 run: 2 is no longer found
  // and 4 is not in the copy.
  for (std::uint64_t id : ids) {
    auto it = r.handlers.find(id);
    if (it == r.handlers.end()) continue;
    // A copy, because a handler that drops its own registration erases the stored function while
    // it runs.
    OpenedUrlsHandler handler = it->second;
    handler(urls);
  }
}

}  // namespace tavik::oauth_deeplink
