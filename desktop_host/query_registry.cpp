/*
 * Hands out a channel with an id for each query and routes what the page sends back into the
 * channel of that id. An id is `base_` plus the slot's index, and find() checks it before a slot
 * is touched. A query goes through open(), set_owner() and any number of deliver() calls; a result
 * or an error leaves its slot open, and only a Drop, abandon() or close_all() ends it.
 */
#include "desktop_host/query_registry.h"

#include <algorithm>

namespace tavik::desktop_host {

QueryRegistry::Opened QueryRegistry::open() {
  std::size_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = slots_.size();
    slots_.emplace_back();
  }
  auto channel = std::make_shared<veltra::ScriptChannel>();
  slots_[index] = Slot{channel, nullptr};
  return {base_ + index, std::move(channel)};
}

QueryRegistry::Slot* QueryRegistry::find(QueryId id) {
  // The first test also guards the subtraction, which is unsigned and would wrap for an id below
  // `base_`.
  if (id < base_ || id - base_ >= slots_.size()) return nullptr;
  Slot& slot = slots_[id - base_];
  return slot.channel ? &slot : nullptr;
}

void QueryRegistry::set_owner(QueryId id, std::shared_ptr<veltra::ScriptEvaluator> owner) {
  if (Slot* slot = find(id)) slot->owner = std::move(owner);
}

void QueryRegistry::deliver(const QueryResult& result) {
  Slot* slot = find(result.id);
  if (slot == nullptr) return;
  const nlohmann::json& data = result.data.data;
  switch (result.data.kind) {
    case QueryResultData::Kind::Return:
      slot->channel->complete(data);
      break;
    case QueryResultData::Kind::ReturnError:
      // A text keeps its quotes: the detail is the JSON of what the page sent.
      slot->channel->fail(data.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
      break;
    case QueryResultData::Kind::Send:
      slot->channel->push(data);
      break;
    case QueryResultData::Kind::Drop:
      release(result.id);
      break;
  }
}

void QueryRegistry::abandon(QueryId id) {
  if (find(id) != nullptr) release(id);
}

// Needs an id that find() accepts: a free slot has no channel to close, and its index would enter
// `free_` twice.
void QueryRegistry::release(QueryId id) {
  // The slot is emptied before the channel closes, so code that closing sets off already finds the
  // id released.
  Slot slot = std::exchange(slots_[id - base_], Slot{});
  free_.push_back(id - base_);
  slot.channel->close();
  // The owner goes last: closing may have woken its tasks, not destroyed them.
  slot.owner.reset();
}

void QueryRegistry::close_all() {
  std::vector<Slot> slots = std::exchange(slots_, {});
  free_.clear();
  // With `base_` 0 and three slots, the next id is 3, and find() rejects 0 to 2 from here on.
  base_ += slots.size();
  for (Slot& slot : slots) {
    if (slot.channel) slot.channel->close();
  }
}

std::size_t QueryRegistry::open_count() const {
  return static_cast<std::size_t>(
      std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.channel != nullptr; }));
}

}  // namespace tavik::desktop_host
