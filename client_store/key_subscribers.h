#pragma once
// Waiting for writes of one key. Every set_value of a key wakes each live
// subscription of that key once; remove_value wakes nobody.
//
//   auto sub = app_client_store::subscribe_key("app.chat.me");
//   for (;;) {
//     co_await sub.next();
//     ... re-read the key ...
//   }

#include <coroutine>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "veltra/waker.h"

namespace app_client_store {

namespace detail {
// The receiving end of one subscription: writes not yet awaited, and the
// task waiting for the next one.
struct KeyChannel {
  std::size_t queued = 0;
  veltra::Waker waiter;
};
}  // namespace detail

class KeySubscription;
KeySubscription subscribe_key(std::string_view key);

class KeySubscription {
 public:
  class NextAwaiter {
   public:
    explicit NextAwaiter(std::shared_ptr<detail::KeyChannel> channel) : channel_(std::move(channel)) {}
    NextAwaiter(NextAwaiter&&) = delete;
    bool await_ready() const noexcept { return channel_->queued > 0; }
    void await_suspend(std::coroutine_handle<> h) { channel_->waiter = suspension_.arm(h); }
    void await_resume() noexcept {
      --channel_->queued;
      channel_->waiter = {};
    }

   private:
    std::shared_ptr<detail::KeyChannel> channel_;
    veltra::Suspension suspension_;
  };

  explicit KeySubscription(std::string key);
  KeySubscription(KeySubscription&&) noexcept = default;
  KeySubscription& operator=(KeySubscription&&) noexcept = default;

  const std::string& key() const { return key_; }

  // Completes once per write of the key: at once when writes came since the
  // last completion, else at the next write. One waiting task at a time.
  NextAwaiter next() { return NextAwaiter(channel_); }

 private:
  friend KeySubscription subscribe_key(std::string_view key);
  std::string key_;
  std::shared_ptr<detail::KeyChannel> channel_;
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
