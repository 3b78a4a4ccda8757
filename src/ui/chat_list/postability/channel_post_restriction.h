#pragma once
// Whether the signed-in member may post in a chat, as (kind, reason), the
// first matching step deciding:
//   (0)    may post: also every chat outside a group (a direct message, the
//          notes chat, a channel that no cached group holds);
//   (2, 0) the group list has not arrived yet;
//   (1, 0) the list arrived without the group: a searchable community seen
//          from outside;
//   (1, 4) the Welcome Lobby; (1, 1) archived; (1, 2) locked; (1, 3) its
//          category locked;
//   (2, 2) the member's roles are not known yet; (1, 5) known, without
//          "Agreed";
//   (1, 6) no role of the member may post here;
//   (2, 1) a channel id the group's cached list does not hold yet.
// Reads the signals it consults and writes nothing. Main thread only.

#include <cstdint>
#include <string_view>

#include "src/ui/chat_list/postability/postability.h"

namespace tavik::postability {

struct PostRestriction {
  std::uint8_t kind = 0;
  std::uint8_t reason = 0;
  bool operator==(const PostRestriction&) const = default;
};

PostRestriction channel_post_restriction(std::string_view group_id, std::string_view channel_key);

}  // namespace tavik::postability
