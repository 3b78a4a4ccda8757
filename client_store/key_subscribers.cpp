/*
 * Keeps a process-wide list that pairs each key with a weak pointer to its subscription's channel.
 * A write walks the list and notifies the live channels of that key, and the same walk erases the
 * entries whose subscription is gone. Subscribing and notifying assert the main thread.
 */
#include "client_store/key_subscribers.h"

#include <mutex>
#include <vector>

#include "client_store/state_reset.h"
#include "veltra/main_thread.h"

namespace app_client_store {

namespace {

struct Entry {
  std::string key;
  std::weak_ptr<veltra::Notify> waker;  // empty or expired: the receiver is gone
};

std::mutex g_mutex;
std::vector<Entry> g_entries;  // guarded by g_mutex

}  // namespace

KeySubscription::KeySubscription(std::string key)
    : key_(std::move(key)), channel_(std::make_shared<veltra::Notify>(SIZE_MAX)) {}

KeySubscription subscribe_key(std::string_view key) {
  veltra::assert_main_thread("app_client_store::subscribe_key");
  KeySubscription sub{std::string(key)};
  std::lock_guard lock(g_mutex);
  // The list gets only a weak pointer, so destroying or overwriting the KeySubscription is enough
  // to end it.
  g_entries.push_back(Entry{sub.key(), sub.channel_});
  return sub;
}

void notify_key_subscribers(std::string_view key) {
  veltra::assert_main_thread("app_client_store::notify_key_subscribers");
  std::lock_guard lock(g_mutex);
  std::erase_if(g_entries, [key](const Entry& e) {
    // Entries of other keys are kept without checking whether they have expired.
    if (e.key != key) return false;
    auto channel = e.waker.lock();
    if (!channel) return true;
    channel->notify();
    return false;
  });
}

std::size_t testing::key_subscriber_entries() {
  std::lock_guard lock(g_mutex);
  return g_entries.size();
}

void detail::reset_key_subscribers() {
  std::lock_guard lock(g_mutex);
  g_entries.clear();
}

}  // namespace app_client_store
