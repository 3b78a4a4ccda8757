/*
 * Builds the store key, trimming the group id first so that "g1" and " g1 " share one key.
 */
#include "src/ui/chat_local/added_channels_key.h"

#include "src/models/white_space.h"

namespace tavik::chat_local {

std::string added_channels_key(std::string_view group_id) {
  group_id = models::trim_white_space(group_id);
  std::string key = "app.chat.added_channels";
  if (!group_id.empty()) key.append(".").append(group_id);
  return key;
}

}  // namespace tavik::chat_local
