/*
 * Starts one endless task per key that waits for a store write and adds one to a shared counter,
 * so writes to several keys reach the component as a single signal.
 */
#include "src/ui/archives/archive_views/archive_key_watch.h"

#include <utility>

#include "client_store/key_subscribers.h"
#include "veltra/spawn.h"
#include "veltra/vdom/hooks.h"

namespace tavik::archive_views {

veltra::Signal<std::uint64_t> use_key_writes(std::vector<std::string> keys) {
  const auto writes = veltra::use_signal(std::uint64_t{0});
  // Reads no signal: runs once. The tasks end with the component.
  veltra::use_effect([keys = std::move(keys), writes] {
    for (const std::string& key : keys) {
      veltra::spawn(
          [subscription = app_client_store::subscribe_key(key), writes]() mutable -> veltra::Task<void> {
            for (;;) {
              co_await subscription.next();
              // peek reads the count without subscribing anything to it.
              writes.set(writes.peek() + 1);
            }
          });
    }
  });
  return writes;
}

}  // namespace tavik::archive_views
