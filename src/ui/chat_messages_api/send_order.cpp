#include "src/ui/chat_messages_api/send_order.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "veltra/vdom/global_state.h"

namespace tavik::api {

namespace {

using Queues = std::map<std::string, std::shared_ptr<ChatSendTurn::Queue>, std::less<>>;
veltra::GlobalState<Queues> CHAT_SEND_QUEUES;
// The nonces of the sends in the queues (a nonce is one message's).
veltra::GlobalState<std::multiset<std::string, std::less<>>> NONCES_IN_TURN;

}  // namespace

ChatSendTurn::ChatSendTurn(std::string chat_id, std::string nonce)
    : chat_id_(std::move(chat_id)), nonce_(std::move(nonce)), mine_(std::make_shared<veltra::Latch>()) {
  NONCES_IN_TURN->insert(nonce_);
  std::shared_ptr<Queue>& slot = (*CHAT_SEND_QUEUES)[chat_id_];
  if (!slot) slot = std::make_shared<Queue>();
  queue_ = slot;
  if (!queue_->taken) {
    queue_->taken = true;
    mine_->set();
  } else {
    queue_->waiting.push_back(mine_);
  }
}

ChatSendTurn::~ChatSendTurn() {
  // After a sign-out the set is the next account's, which holds none of these.
  auto& nonces = *NONCES_IN_TURN;
  if (const auto it = nonces.find(nonce_); it != nonces.end()) nonces.erase(it);
  if (!mine_->is_set()) {
    std::erase(queue_->waiting, mine_);
    return;
  }
  if (!queue_->waiting.empty()) {
    const std::shared_ptr<veltra::Latch> next = std::move(queue_->waiting.front());
    queue_->waiting.pop_front();
    next->set();
    return;
  }
  queue_->taken = false;
  // A sign-out meanwhile gave the map to the next account: only this
  // account's own queue may leave it.
  Queues& queues = *CHAT_SEND_QUEUES;
  const auto it = queues.find(chat_id_);
  if (it != queues.end() && it->second == queue_) queues.erase(it);
}

veltra::Task<void> ChatSendTurn::wait() {
  const std::shared_ptr<veltra::Latch> mine = mine_;
  co_await mine->wait();
}

bool send_in_turn(std::string_view nonce) { return NONCES_IN_TURN->contains(nonce); }

std::size_t chat_sends_queued(std::string_view chat_id) {
  const Queues& queues = *CHAT_SEND_QUEUES;
  const auto it = queues.find(chat_id);
  if (it == queues.end()) return 0;
  return it->second->waiting.size() + (it->second->taken ? 1 : 0);
}

}  // namespace tavik::api
