#include "src/ui/chat_view/conversation/inbound_merge.h"

#include <algorithm>
#include <unordered_set>

#include "src/models/white_space.h"
#include "src/ui/chat_local/message_snowflake.h"
#include "src/ui/chat_view/chat_messages/chat_messages.h"
#include "src/ui/state/device_time/device_time.h"

namespace tavik::chat_view {

namespace {

constexpr std::string_view kPendingMediaStart = "[pending-media:";

// What the merge asks of the list: which of the items' server ids it holds,
// which local ids from the counter on are taken (the counter only counts
// up), whether it is in order, its greatest ids, and whether a server id
// repeats. One pass over the list
// finds them all; given the facts a merge left of the list, the pass is
// made only for an id not above every id of the list. Records added during
// the merge are added here too.
class ListIds {
 public:
  ListIds(const std::vector<wire::ChatMessage>& list, const std::vector<const wire::ChatMessage*>& items,
          std::uint32_t next_local_id, const std::optional<ListFacts>& known)
      : list_(list), next_local_id_(next_local_id) {
    wanted_.reserve(items.size());
    for (const wire::ChatMessage* item : items) wanted_.push_back(item->server_message_id());
    std::sort(wanted_.begin(), wanted_.end());
    if (known) {
      facts_ = *known;
      return;
    }
    walk(true);
  }
  // The greatest ids cover the records added so far too: an id above them is
  // nowhere in the list.
  bool has_server_id(std::int64_t id) {
    if (!walked_ && (!facts_.max_server_id || id > *facts_.max_server_id)) return false;
    if (!walked_) walk(false);
    return server_ids_.contains(id);
  }
  bool has_local_id(std::uint32_t id) {
    if (!walked_ && id > facts_.max_local_id) return false;
    if (!walked_) walk(false);
    return local_ids_.contains(id);
  }
  // A record of the list now carries this server id, or this local id.
  void add_server_id(std::int64_t id) {
    server_ids_.insert(id);
    facts_.max_server_id = std::max(facts_.max_server_id.value_or(id), id);
  }
  void add_local_id(std::uint32_t id) {
    local_ids_.insert(id);
    facts_.max_local_id = std::max(facts_.max_local_id, id);
  }
  // Whether the list was in order and every change since kept it so.
  bool in_order() const { return in_order_; }
  void lose_order() { in_order_ = false; }
  const ListFacts& facts() const { return facts_; }

 private:
  // The list as it is now, records added so far included. The first look
  // (`first`) also checks the order and whether any server id repeats.
  void walk(bool first) {
    walked_ = true;
    const std::int64_t lo = wanted_.empty() ? 0 : wanted_.front();
    const std::int64_t hi = wanted_.empty() ? -1 : wanted_.back();
    // Server ids that rise through the list are unique without a set of
    // them, the usual case; only a list where one does not is looked
    // through again for a repeat.
    bool rising = true;
    const wire::ChatMessage* previous = nullptr;
    for (const wire::ChatMessage& m : list_) {
      if (first && previous && message_before(m, *previous)) in_order_ = false;
      previous = &m;
      if (m.has_server_message_id()) {
        const std::int64_t id = m.server_message_id();
        if (id >= lo && id <= hi && std::binary_search(wanted_.begin(), wanted_.end(), id))
          server_ids_.insert(id);
        if (facts_.max_server_id && id <= *facts_.max_server_id) rising = false;
        facts_.max_server_id = std::max(facts_.max_server_id.value_or(id), id);
      }
      if (m.id() >= next_local_id_) local_ids_.insert(m.id());
      facts_.max_local_id = std::max(facts_.max_local_id, m.id());
    }
    if (first) facts_.server_ids_unique = rising || no_repeated_server_id();
  }

  bool no_repeated_server_id() const {
    std::unordered_set<std::int64_t> all;
    all.reserve(list_.size());
    for (const wire::ChatMessage& m : list_)
      if (m.has_server_message_id() && !all.insert(m.server_message_id()).second) return false;
    return true;
  }

  const std::vector<wire::ChatMessage>& list_;
  const std::uint32_t next_local_id_;
  std::vector<std::int64_t> wanted_;
  bool walked_ = false;
  ListFacts facts_;
  std::unordered_set<std::int64_t> server_ids_;
  std::unordered_set<std::uint32_t> local_ids_;
  bool in_order_ = true;
};

// A message the service refused never comes back as an echo.
bool unconfirmed_outgoing(const wire::ChatMessage& m) {
  return m.is_outgoing() && !m.has_server_message_id() && !m.has_send_failure();
}

wire::ChatMessage* find_echo_target(std::vector<wire::ChatMessage>& list, const wire::ChatMessage& item) {
  if (item.has_client_nonce() && !item.client_nonce().empty()) {
    for (auto& m : list) {
      if (unconfirmed_outgoing(m) && m.has_client_nonce() && m.client_nonce() == item.client_nonce())
        return &m;
    }
  }
  wire::ChatMessage* earliest = nullptr;
  for (auto& m : list) {
    if (!unconfirmed_outgoing(m) || m.text() != item.text()) continue;
    if (!earliest || m.sent_at_ts() < earliest->sent_at_ts()) earliest = &m;
  }
  return earliest;
}

}  // namespace

InboundMergeOutcome merge_inbound_items(std::vector<wire::ChatMessage>& list,
                                        const std::vector<const wire::ChatMessage*>& items,
                                        std::string_view own_account_id, std::uint32_t next_local_id,
                                        const std::optional<ListFacts>& known) {
  InboundMergeOutcome out;
  ListIds ids(list, items, next_local_id, known);
  for (const wire::ChatMessage* item : items) {
    const std::int64_t server_id = item->server_message_id();
    if (ids.has_server_id(server_id)) continue;
    const std::int64_t at = chat_local::snowflake_unix_seconds(server_id);
    const bool own = !own_account_id.empty() && item->sender_id() == own_account_id;
    out.changed = true;
    if (own) {
      if (wire::ChatMessage* echo = find_echo_target(list, *item)) {
        echo->set_server_message_id(server_id);
        ids.add_server_id(server_id);
        out.applied_server_ids.push_back(server_id);
        echo->set_is_delivered(true);
        echo->set_sent_at_ts(at);
        ids.lose_order();
        echo->set_delivered_at_ts(at);
        if (echo->text().starts_with(kPendingMediaStart) && echo->text() != item->text())
          echo->set_text(item->text());
        continue;
      }
    }
    // Local ids stay unique even when another writer took the counter's.
    while (ids.has_local_id(next_local_id)) ++next_local_id;
    wire::ChatMessage& added = list.emplace_back();
    added.set_id(next_local_id);
    ids.add_local_id(next_local_id);
    ++next_local_id;
    added.set_text(item->text());
    added.set_time(device_time::format_local_time(at, "%H:%M"));
    added.set_is_outgoing(own);
    added.set_is_delivered(true);
    added.set_server_message_id(server_id);
    ids.add_server_id(server_id);
    out.applied_server_ids.push_back(server_id);
    if (item->has_sender_id()) added.set_sender_id(item->sender_id());
    added.set_sent_at_ts(at);
    added.set_delivered_at_ts(at);
    if (models::trim_white_space(item->text()).starts_with(kCensoredTextStart)) added.set_censored(true);
    if (!own && (!out.read_up_to || server_id > *out.read_up_to)) out.read_up_to = server_id;
    if (list.size() > 1 && message_before(added, list[list.size() - 2])) ids.lose_order();
  }
  // An append after the last message keeps a list in order: only a list
  // that was not, or a moved message, needs the sort.
  if (out.changed && !ids.in_order()) sort_messages(list);
  out.next_local_id = next_local_id;
  out.facts = ids.facts();
  return out;
}

}  // namespace tavik::chat_view
