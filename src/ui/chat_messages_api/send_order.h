#pragma once
// One send on the wire per chat. The service files a chat's messages in the
// order their requests arrive, and requests sent side by side may overtake
// each other on a slow link; so a chat's sends take turns, in the order they
// asked, each holding the chat's turn until its answer came or it failed.
// Other chats have turns of their own and never wait for this one. Main
// thread only; the turns are the signed-in account's and go with sign-out.

#include <deque>
#include <memory>
#include <string>
#include <string_view>

#include "veltra/latch.h"
#include "veltra/task.h"

namespace tavik::api {

class ChatSendTurn {
 public:
  // Joins the chat's queue for the send of `nonce`; the turn is this send's
  // once `wait` completes.
  ChatSendTurn(std::string chat_id, std::string nonce);
  // Passes the turn on to the next send of the chat, or leaves the queue
  // when the turn never came (the send was cancelled while it waited).
  ~ChatSendTurn();
  ChatSendTurn(const ChatSendTurn&) = delete;
  ChatSendTurn& operator=(const ChatSendTurn&) = delete;

  veltra::Task<void> wait();

  struct Queue {
    bool taken = false;
    std::deque<std::shared_ptr<veltra::Latch>> waiting;
  };

 private:
  std::string chat_id_;
  std::string nonce_;
  std::shared_ptr<Queue> queue_;
  std::shared_ptr<veltra::Latch> mine_;
};

// Sends of the chat now holding or waiting for its turn.
std::size_t chat_sends_queued(std::string_view chat_id);

// Whether a send of this nonce holds or waits for its chat's turn: another
// send of it (the outbox's, of a message still waiting behind its chat's
// earlier ones) has nothing to do.
bool send_in_turn(std::string_view nonce);

}  // namespace tavik::api
