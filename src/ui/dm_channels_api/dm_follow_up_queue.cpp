#include "src/ui/dm_channels_api/dm_follow_up_queue.h"

#include <algorithm>
#include <deque>
#include <memory>
#include <set>
#include <utility>

#include "src/ui/chat_view/history_sync/dm_channel_tasks.h"
#include "src/ui/local_store/text_maps.h"
#include "veltra/spawn.h"
#include "veltra/time.h"
#include "veltra/vdom/global_state.h"

namespace tavik::dm_channels_api {

namespace {

struct Queued {
  DmFollowUp follow_up;
  std::optional<std::string> own;
};

struct FollowUpQueue {
  // First, so that a reset ends the running follow-ups before the rest goes.
  std::unique_ptr<veltra::TaskScope> running_tasks = std::make_unique<veltra::TaskScope>();
  std::deque<Queued> waiting;
  // Chats whose page is waiting or loading: none is queued twice.
  std::set<std::string, std::less<>> pages_queued;
  std::size_t running = 0;
  std::size_t most_running = 0;
  std::size_t finished = 0;
  // When the next follow-up may start (monotonic ms), and whether a timer
  // waits for that time.
  std::int64_t next_start_ms = 0;
  bool pacing = false;
};

veltra::GlobalState<FollowUpQueue> QUEUE;

// At most kDmOwedPagesMax: a record stored larger (by an earlier build)
// keeps its first ones.
std::vector<std::string> owed_pages() {
  std::vector<std::string> owed = local_store::load_text_list(kDmHistoryOwedKey);
  if (owed.size() > kDmOwedPagesMax) owed.resize(kDmOwedPagesMax);
  return owed;
}

void store_owed_pages(const std::vector<std::string>& owed) {
  local_store::store_text_list_or_remove(kDmHistoryOwedKey, owed);
}

void settle_owed_page(std::string_view chat_id) {
  std::vector<std::string> owed = owed_pages();
  const auto removed = std::erase(owed, chat_id);
  if (removed > 0) store_owed_pages(owed);
}

void start_waiting();

veltra::Task<void> start_when_due(std::int64_t wait_ms) {
  co_await veltra::sleep(wait_ms);
  QUEUE->pacing = false;
  start_waiting();
}

veltra::Task<void> run_follow_up(Queued queued) {
  DmFollowUp& follow_up = queued.follow_up;
  bool answered = true;
  switch (follow_up.kind) {
    case DmFollowUp::Kind::resolve_room:
      co_await history_sync::resolve_dm_for_peer_task(follow_up.target);
      break;
    case DmFollowUp::Kind::load_history:
      answered = (co_await history_sync::bootstrap_dm_history(follow_up.target, queued.own)).has_value();
      break;
  }
  // Only past a completed await: a follow-up ended early (sign-out, the
  // window closed) leaves the queue as it was, and its page owed.
  FollowUpQueue& queue = *QUEUE;
  if (follow_up.kind == DmFollowUp::Kind::load_history) {
    if (auto it = queue.pages_queued.find(follow_up.target); it != queue.pages_queued.end())
      queue.pages_queued.erase(it);
    if (answered) settle_owed_page(follow_up.target);
  }
  --queue.running;
  ++queue.finished;
  start_waiting();
}

// Starts the next follow-up when a slot is free and its time has come, else
// sets a timer for that time: a listing of thousands of chats sends a few
// requests a second, not a storm.
void start_waiting() {
  FollowUpQueue& queue = *QUEUE;
  while (queue.running < kDmFollowUpsInFlight && !queue.waiting.empty() && !queue.pacing) {
    const std::int64_t now = veltra::monotonic_ms();
    if (now < queue.next_start_ms) {
      queue.pacing = true;
      queue.running_tasks->spawn([wait = queue.next_start_ms - now] { return start_when_due(wait); });
      return;
    }
    queue.next_start_ms = now + kDmFollowUpSpacingMs;
    Queued next = std::move(queue.waiting.front());
    queue.waiting.pop_front();
    ++queue.running;
    queue.most_running = std::max(queue.most_running, queue.running);
    queue.running_tasks->spawn([next = std::move(next)]() mutable { return run_follow_up(std::move(next)); });
  }
}

bool queue_full() { return QUEUE->waiting.size() + QUEUE->running >= kDmFollowUpsWaitingMax; }

// Queues the page of each chat not queued yet; returns whether any was.
bool queue_pages(const std::vector<std::string>& chat_ids, const std::optional<std::string>& own) {
  FollowUpQueue& queue = *QUEUE;
  bool any = false;
  for (const std::string& chat_id : chat_ids) {
    if (queue_full()) break;
    if (!queue.pages_queued.insert(chat_id).second) continue;
    queue.waiting.push_back({{DmFollowUp::Kind::load_history, chat_id}, own});
    any = true;
  }
  return any;
}

}  // namespace

void queue_dm_follow_ups(std::vector<DmFollowUp> follow_ups, std::optional<std::string> own) {
  if (follow_ups.empty()) return;
  std::vector<std::string> owed = owed_pages();
  const std::size_t owed_before = owed.size();
  std::set<std::string, std::less<>> already_owed(owed.begin(), owed.end());
  std::vector<std::string> pages;
  for (DmFollowUp& follow_up : follow_ups) {
    // A full queue takes no more: those chats load when a view opens them.
    if (queue_full()) break;
    if (follow_up.kind == DmFollowUp::Kind::resolve_room) {
      QUEUE->waiting.push_back({std::move(follow_up), own});
      continue;
    }
    if (owed.size() >= kDmOwedPagesMax) break;
    if (already_owed.insert(follow_up.target).second) owed.push_back(follow_up.target);
    pages.push_back(std::move(follow_up.target));
  }
  if (owed.size() != owed_before) store_owed_pages(owed);
  queue_pages(pages, own);
  start_waiting();
}

void resume_owed_dm_history() {
  if (queue_pages(owed_pages(), std::nullopt)) start_waiting();
}

DmFollowUpProgress dm_follow_up_progress() {
  const FollowUpQueue& queue = *QUEUE;
  return {.waiting = queue.waiting.size(),
          .running = queue.running,
          .most_running = queue.most_running,
          .finished = queue.finished};
}

}  // namespace tavik::dm_channels_api
