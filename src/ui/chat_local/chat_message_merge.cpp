/*
 * Folds incoming messages into a chat's cached list: load, place each record, save. A record that
 * matches a stored one by nonce or server id takes over its slot, an exact repeat without either
 * is dropped, and the rest are appended, so the stored order is kept and nothing is sorted.
 * IdCounts follows the local ids through these steps, so that a placed record does not take an id
 * another one holds.
 */
#include "src/ui/chat_local/chat_message_merge.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <utility>

#include "src/ui/chat_local/chat_cache.h"

namespace tavik::chat_local {

namespace {

// An empty nonce counts as none, so two blank ones do not match.
bool has_nonce(const wire::ChatMessage& m) { return m.has_client_nonce() && !m.client_nonce().empty(); }

// How many records of the list hold each local id.
class IdCounts {
 public:
  explicit IdCounts(const std::vector<wire::ChatMessage>& list) {
    for (const wire::ChatMessage& m : list) add(m.id());
  }
  void add(std::uint32_t id) {
    ++counts_[id];
    highest_ = std::max(highest_, id);
  }
  // `highest_` is not lowered: with 4 and 9 held, removing 9 still makes free_id give 10, which is
  // unused all the same.
  void remove(std::uint32_t id) {
    if (auto it = counts_.find(id); it != counts_.end() && --it->second == 0) counts_.erase(it);
  }
  bool taken(std::uint32_t id) const { return counts_.contains(id); }
  // One above the largest id in use; below it when that overflows.
  std::uint32_t free_id() const {
    if (highest_ < UINT32_MAX) return highest_ + 1;
    std::uint32_t id = 1;
    while (taken(id)) ++id;
    return id;
  }

 private:
  std::map<std::uint32_t, int> counts_;
  std::uint32_t highest_ = 0;
};

// Where in `stored` the incoming record belongs; none: it is new.
enum class Match { Replace, Duplicate, New };

// A nonce match anywhere in the list wins over a server id match. The index means something only
// for Replace.
std::pair<Match, std::size_t> find_match(const std::vector<wire::ChatMessage>& stored,
                                         const wire::ChatMessage& in) {
  if (has_nonce(in)) {
    for (std::size_t i = 0; i < stored.size(); ++i) {
      if (has_nonce(stored[i]) && stored[i].client_nonce() == in.client_nonce()) return {Match::Replace, i};
    }
  }
  if (in.has_server_message_id()) {
    for (std::size_t i = 0; i < stored.size(); ++i) {
      if (stored[i].has_server_message_id() && stored[i].server_message_id() == in.server_message_id())
        return {Match::Replace, i};
    }
  }
  // Text, second and direction decide only when neither record has an id to compare.
  if (!has_nonce(in) && !in.has_server_message_id()) {
    for (const wire::ChatMessage& s : stored) {
      if (!has_nonce(s) && !s.has_server_message_id() && s.text() == in.text() &&
          s.sent_at_ts() == in.sent_at_ts() && s.is_outgoing() == in.is_outgoing())
        return {Match::Duplicate, 0};
    }
  }
  return {Match::New, 0};
}

}  // namespace

std::vector<wire::ChatMessage> merge_chat_messages(std::vector<wire::ChatMessage> stored,
                                                   std::vector<wire::ChatMessage> incoming) {
  if (stored.empty()) return incoming;
  IdCounts ids(stored);
  // `stored` grows along the way, so a repeat within `incoming` is matched too.
  for (wire::ChatMessage& in : incoming) {
    const auto [match, at] = find_match(stored, in);
    switch (match) {
      case Match::Duplicate:
        break;
      case Match::Replace: {
        const std::uint32_t old_id = stored[at].id();
        // With slot id 4 and incoming id 7, the record becomes 7, or stays 4 when another record
        // holds 7.
        ids.remove(old_id);
        // Another record holds the incoming id: the slot keeps its own.
        if (in.id() != old_id && ids.taken(in.id())) in.set_id(old_id);
        ids.add(in.id());
        stored[at] = std::move(in);
        break;
      }
      case Match::New:
        // With 1, 2 and 3 stored, a new record with id 2 becomes 4.
        if (ids.taken(in.id())) in.set_id(ids.free_id());
        ids.add(in.id());
        stored.push_back(std::move(in));
        break;
    }
  }
  return stored;
}

void chat_message_merge(std::string_view chat_id, std::vector<wire::ChatMessage> incoming) {
  std::vector<wire::ChatMessage> stored =
      load_cached_chat_messages(chat_id).value_or(std::vector<wire::ChatMessage>{});
  save_chat_messages_local(chat_id, merge_chat_messages(std::move(stored), std::move(incoming)));
}

}  // namespace tavik::chat_local
