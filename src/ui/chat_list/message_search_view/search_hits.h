#pragma once
// The result lists of a message search and what a tap on a hit opens. The
// lists keep no state: the chat list owns the hits and every request.
// Main thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "src/ui/read_state_api/message_search.h"
#include "veltra/vdom/callback.h"
#include "veltra/vdom/element.h"

namespace tavik::chat_list {

// What a tap on a hit hands to the chat list.
struct SearchHitTarget {
  std::string chat_id{};
  std::string title{};                                         // the label the chat opens with
  std::optional<std::pair<std::string, std::string>> group{};  // (group id, group name)
  std::int64_t message_id = 0;
  bool operator==(const SearchHitTarget&) const = default;
};

// One cached message that matched the search in the user's own chats.
struct OwnSearchHit {
  std::string chat_id{};       // for a group, the channel id
  std::string channel_name{};  // display name; empty outside groups
  std::string chat_title{};
  std::string avatar_name{};
  std::string preview{};
  std::optional<std::pair<std::string, std::string>> group{};
  std::int64_t message_id = 0;
  std::int64_t time = 0;  // Unix seconds
  bool is_group = false;
  bool operator==(const OwnSearchHit&) const = default;
};

struct OwnMessageSearchResultsProps {
  std::vector<OwnSearchHit> hits{};
  veltra::Callback<SearchHitTarget> on_open{};
  bool operator==(const OwnMessageSearchResultsProps&) const = default;
};
veltra::Element OwnMessageSearchResults(const OwnMessageSearchResultsProps& props);

struct GlobalMessageSearchResultsProps {
  std::string query{};  // as typed; only its characters are counted
  std::vector<api::GlobalMessageSearchHit> hits{};
  std::string error{};
  std::optional<std::string> next_cursor{};
  bool loading = false;
  veltra::Callback<> on_more{};
  veltra::Callback<SearchHitTarget> on_open{};
  bool operator==(const GlobalMessageSearchResultsProps&) const = default;
};
veltra::Element GlobalMessageSearchResults(const GlobalMessageSearchResultsProps& props);

// The texts a global hit shows, and what it opens.
std::string hit_author_label(const api::GlobalMessageSearchHit& hit);
std::string hit_title_line(const api::GlobalMessageSearchHit& hit);
std::string hit_preview(const api::GlobalMessageSearchHit& hit);
std::string hit_time(const api::GlobalMessageSearchHit& hit);
SearchHitTarget hit_target(const api::GlobalMessageSearchHit& hit);

}  // namespace tavik::chat_list
