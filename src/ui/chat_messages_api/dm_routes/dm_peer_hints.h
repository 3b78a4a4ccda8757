#pragma once
// What is known of a direct chat's peer before its room is confirmed: the
// input of a DM room resolution, and the hints recorded per chat by the
// paths that open a DM. Main thread only.

#include <optional>
#include <string>
#include <string_view>

namespace tavik::api {

struct DmPeerHint {
  std::string method_text = "username";
  std::string display_text;
  std::string second_hint_text;
  std::string third_hint_text;
  std::optional<std::string> peer_account_id;
  std::optional<std::string> peer_handle;  // the friend graph's key of the peer
  bool operator==(const DmPeerHint&) const = default;
};

struct RecordedDmHint {
  std::string method;
  std::string second;
  std::string third;
};

// Records trimmed hints for the chat, replacing earlier ones; nothing when
// the chat id or all three hints are blank. Keeps at most 4,096 chats.
void remember_dm_peer_hint(std::string_view chat_id, std::string_view method, std::string_view second,
                           std::string_view third);

std::optional<RecordedDmHint> recorded_dm_hint(std::string_view chat_id);

// A hint with the method "username" and the given peer alone.
DmPeerHint new_dm_peer_hint(std::optional<std::string> peer);

}  // namespace tavik::api
