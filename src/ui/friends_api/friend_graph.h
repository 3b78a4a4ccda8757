#pragma once
// The user's friend graph and friend tags as the chat API reports them, and
// the write of one friend's tags. Friend state itself is kept by the
// contacts side; this only fetches (a request module writes only the caches
// whose keys it owns and the response gate's notice state). Main thread only.

#include <expected>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/models/friend_graph_record.h"
#include "src/ui/chat_messages_api/api_error.h"
#include "veltra/task.h"

namespace tavik::friends_api {

using models::FriendEntry;
using models::FriendGraph;

// None unless the text is one JSON object of the graph's form; a key given
// twice anywhere makes it unreadable.
std::optional<FriendGraph> parse_friend_graph(std::string_view json_text);

// The older graph that carries account ids only: every rich list empty while
// a plain one is not. It says nothing about handles, so it replaces nothing.
bool is_legacy_friend_graph(const FriendGraph& graph);

// The graph's handle map: lower-case username -> account id, from the five
// rich lists (accepted, sent, received, removed, blocked; a later list wins a
// shared username). Entries without an id or a username are skipped.
std::map<std::string, std::string> friend_username_index(const FriendGraph& graph);

// GET /v1/me/friends; a graph that does not read is MalformedResponse.
veltra::Task<std::expected<FriendGraph, api::ApiError>> fetch_friends();

// GET /v1/me/friend-tags: account key -> its tag texts.
veltra::Task<std::expected<std::map<std::string, std::vector<std::string>>, api::ApiError>>
fetch_friend_tags();

// POST /v1/me/friend-tags/{key} {"tags": [...]}. A key that would change the
// request target is refused (BadRequest) without a request.
veltra::Task<std::expected<void, api::ApiError>> put_friend_tags(std::string account_key,
                                                                 std::vector<std::string> tags);

}  // namespace tavik::friends_api
