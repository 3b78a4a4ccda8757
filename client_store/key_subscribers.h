#pragma once
// Waiting for writes of one key. Every set_value of a key wakes each live
// subscription of that key once; remove_value wakes nobody.
//
//   auto sub = app_client_store::subscribe_key("app.chat.me");
//   for (;;) {
//     co_await sub.next();
//     ... re-read the key ...
//   }

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "veltra/notify.h"

namespace app_client_store {

class KeySubscription;
KeySubscription subscribe_key(std::string_view key);

class KeySubscription {
 public:
  explicit KeySubscription(std::string key);
  KeySubscription(KeySubscription&&) noexcept = default;
  KeySubscription& operator=(KeySubscription&&) noexcept = default;

  const std::string& key() const { return key_; }

  // Completes once per write of the key: at once when writes came since the
  // last completion, else at the next write. One waiting task at a time.
  veltra::Notify::Wait next() { return channel_->wait(); }
  // Whether writes came since the last completion, without waiting: for a
  // reader that keeps what it derived from the key until the key changes.
  bool written() const { return channel_->kept() > 0; }

 private:
  friend KeySubscription subscribe_key(std::string_view key);
  std::string key_;
  std::shared_ptr<veltra::Notify> channel_;  // counts every write not yet awaited
};

// Registers a subscription; it ends when the object is destroyed (its entry
// is dropped at the next write of the key). Main thread only.
KeySubscription subscribe_key(std::string_view key);

// Wakes the key's subscriptions and drops those whose receiver is gone.
void notify_key_subscribers(std::string_view key);

namespace testing {
// Entries in the subscriber list, live or not yet dropped.
std::size_t key_subscriber_entries();
}  // namespace testing

}  // namespace app_client_store
