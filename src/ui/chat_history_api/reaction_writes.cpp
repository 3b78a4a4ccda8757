/*
 * Keeps a stored queue of the user's reaction changes and sends them one at a time from the front.
 * Queueing appends, saves and spawns a drain; the first drain becomes the running pass, and calls
 * made meanwhile wait for its latch instead of sending as well. IN_FLIGHT names the write on the
 * wire, so that an append leaves that entry in place. A failure that may pass ends the pass and
 * keeps the entry, while a lasting refusal drops it and the pass goes on.
 */
#include "src/ui/chat_history_api/reaction_writes.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <utility>

#include "client_store/store_map.h"
#include "client_store/typed_access.h"
#include "src/ui/chat_history_api/own_reaction_writes.h"
#include "src/ui/state/identity/identity.h"
#include "src/ui/state/identity/session_tasks.h"
#include "src/ui/state/le_mode/le_mode.h"
#include "veltra/latch.h"
#include "veltra/logging.h"
#include "veltra/vdom/global_state.h"

namespace tavik::api {

namespace {

auto writes_log() { return veltra::log::logger("api"); }

veltra::GlobalState<ReactionWrites> WRITES{[] { return load_reaction_writes(); }};
// The write a pass has on the wire.
veltra::GlobalState<std::optional<std::uint64_t>> IN_FLIGHT;
// Set when the running pass ends, for the calls made meanwhile.
veltra::GlobalState<std::shared_ptr<veltra::Latch>> PASS_END;

void save(const ReactionWrites& list) {
  if (list.empty()) {
    app_client_store::remove_value(kReactionWritesKey);
    return;
  }
  store::ReactionWritesList stored;
  stored.mutable_entries()->Assign(list.begin(), list.end());
  app_client_store::set_value(kReactionWritesKey, stored);
}

bool same_reaction(const store::ReactionWrite& a, const store::ReactionWrite& b) {
  return a.chat_id() == b.chat_id() && a.message_id() == b.message_id() && a.emoji() == b.emoji();
}

// Whether a write that failed this way may succeed later.
bool passing_failure(const ApiError& e) {
  using Kind = ApiError::Kind;
  if (e.kind == Kind::Network || e.kind == Kind::Unauthorized || e.kind == Kind::SignedOut) return true;
  // With kind Other, a 429 or 503 waits for a later pass and a 418 is dropped. Kinds not named
  // here, such as Forbidden, count as lasting.
  return e.kind == Kind::Other && (e.status == 429 || e.status >= 500);
}

// Marks a pass as running for as long as it lives, so every way out of the drain ends the pass.
// The shared state is cleared before the latch is set, so a woken waiter does not find the
// finished pass still registered.
class PassGuard {
 public:
  PassGuard() : end_(std::make_shared<veltra::Latch>()) { *PASS_END = end_; }
  ~PassGuard() {
    // Cleared only while it still holds this pass's own latch, so that another one put there since
    // is left alone.
    if (*PASS_END == end_) PASS_END->reset();
    IN_FLIGHT->reset();
    end_->set();
  }
  PassGuard(const PassGuard&) = delete;
  PassGuard& operator=(const PassGuard&) = delete;

 private:
  std::shared_ptr<veltra::Latch> end_;
};

}  // namespace

void append_reaction_write(ReactionWrites& list, store::ReactionWrite write,
                           std::optional<std::uint64_t> in_flight_seq) {
  std::uint64_t seq = 0;
  // The new number is one above the highest in the list: 4 and 7 give 8. It is unique among the
  // entries present, but an empty list starts again at 1.
  for (const store::ReactionWrite& w : list) seq = std::max(seq, w.seq());
  write.set_seq(seq + 1);
  write.set_attempts(0);
  const auto waiting_same = [&](const store::ReactionWrite& w) {
    // The write on the wire can no longer be replaced, so it never matches. With nothing in flight
    // the comparison with the empty optional is true for every entry.
    return same_reaction(w, write) && w.seq() != in_flight_seq;
  };
  // An add replaces all waiting writes of the same reaction: [add, remove] plus an add becomes
  // [add]. A remove replaces only a remove that is the latest of them: [add] plus a remove becomes
  // [add, remove], and one more remove leaves that shape unchanged.
  if (!write.remove()) {
    std::erase_if(list, waiting_same);
  } else if (auto last = std::ranges::find_if(list.rbegin(), list.rend(), waiting_same);
             last != list.rend() && last->remove()) {
    // The base of a reverse iterator points one past its element, hence the step before the
    // conversion.
    list.erase(std::next(last).base());
  }
  list.push_back(std::move(write));
  if (list.size() > kReactionWritesCapacity) {
    auto oldest = std::ranges::find_if(list, [&](const auto& w) { return w.seq() != in_flight_seq; });
    if (oldest != list.end()) list.erase(oldest);
  }
}

ReactionWrites load_reaction_writes() {
  auto stored = app_client_store::get_value<store::ReactionWritesList>(kReactionWritesKey);
  if (!stored) return {};
  return ReactionWrites(stored->entries().begin(), stored->entries().end());
}

void queue_reaction_write(std::string chat_id, std::uint64_t message_id, std::string emoji, bool remove) {
  store::ReactionWrite write;
  write.set_chat_id(std::move(chat_id));
  write.set_message_id(message_id);
  write.set_emoji(std::move(emoji));
  write.set_remove(remove);
  append_reaction_write(*WRITES, std::move(write), *IN_FLIGHT);
  // Saved before the drain is spawned, so the write is kept even if that drain returns without
  // sending.
  save(*WRITES);
  identity::spawn_for_session(drain_reaction_writes());
}

std::size_t reaction_writes_len() { return WRITES->size(); }

veltra::Task<void> drain_reaction_writes() {
  // The running pass goes on until the list is empty: it takes what comes
  // meanwhile, and this call ends with it.
  if (std::shared_ptr<veltra::Latch> end = *PASS_END) {
    // `end` shares ownership of the latch, which therefore outlives the guard's reset of PASS_END.
    co_await end->wait();
    co_return;
  }
  if (le_mode::le_writes_refused()) co_return;
  // Nothing suspends between the PASS_END check and this line, so on the main thread two calls
  // cannot both become the pass.
  PassGuard guard;
  const std::optional<std::string> account = identity::signed_in_account_id();
  if (!account) co_return;
  while (!WRITES->empty()) {
    // A copy, because a write queued during the await may change the list and invalidate a
    // reference into it.
    const store::ReactionWrite head = WRITES->front();
    *IN_FLIGHT = head.seq();
    auto sent = head.remove() ? co_await send_reaction_remove(head.chat_id(), head.message_id(), head.emoji())
                              : co_await send_reaction_add(head.chat_id(), head.message_id(), head.emoji());
    IN_FLIGHT->reset();
    // What came back is for the account that sent it.
    if (identity::signed_in_account_id() != account) co_return;
    ReactionWrites& list = *WRITES;
    // Looked up again by seq, since the list may have changed during the await; every use below
    // allows for the entry being gone.
    const auto it = std::ranges::find(list, head.seq(), &store::ReactionWrite::seq);
    if (!sent && passing_failure(sent.error())) {
      if (it != list.end() && it->attempts() < UINT32_MAX) it->set_attempts(it->attempts() + 1);
      save(list);
      writes_log()->info("reaction write waits for the next pass ({} waiting)", list.size());
      co_return;
    }
    if (!sent) {
      writes_log()->warn("reaction write refused for good (kind {}, HTTP {}); dropped",
                         static_cast<int>(sent.error().kind), sent.error().status);
    }
    // Reached after success and after a lasting refusal alike; a head left in place would be sent
    // again by the next turn of the loop.
    if (it != list.end()) list.erase(it);
    save(list);
    // Asked again after each send, because the answer may have changed during the await; what
    // remains is already saved.
    if (le_mode::le_writes_refused()) co_return;
  }
}

}  // namespace tavik::api
