/*
 * Picks the line under a direct chat's name by trying local sources in turn: the genesis record,
 * the stored route, then the cached profile. A source that gives nothing usable falls through to
 * the next, except a matching origin, which ends the search with no text.
 */
#include "src/ui/chat_view/chat_subtitle/chat_title_for.h"

#include <algorithm>

#include "src/models/ascii_case.h"
#include "src/models/chat_ids.h"
#include "src/models/white_space.h"
#include "src/ui/chat_local/phone_number.h"
#include "src/ui/chat_messages_api/account/profile_cache.h"
#include "src/ui/chat_messages_api/dm_routes/dm_genesis.h"
#include "src/ui/chat_messages_api/dm_routes/dm_origin.h"
#include "src/ui/chat_messages_api/dm_routes/dm_routes.h"

namespace tavik::chat_view {

namespace {

bool phone_characters_only(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return (c >= '0' && c <= '9') || c == ' ' || c == '+' || c == '-'; });
}

}  // namespace

std::string chat_title_for(std::string_view chat_id, std::string_view chat_name) {
  if (models::is_dm_chat_id(chat_id)) {
    if (auto genesis = api::dm_genesis_for(chat_id)) {
      if (api::dm_origin_matches(chat_id)) return {};
      const std::string_view username = models::trim_white_space(genesis->peer_username());
      if (!username.empty()) return "@" + std::string(username);
    }
    if (auto route = api::load_dm_route(chat_id)) {
      const std::string_view handle = models::trim_white_space(route->handle());
      // The empty check is needed because all_of accepts empty text. The method is matched as a
      // lowercased substring, so "PHONE number" counts as phone.
      if (!handle.empty() && phone_characters_only(handle) &&
          models::ascii_lower(route->method()).find("phone") != std::string::npos) {
        return chat_local::format_phone_number(handle);
      }
    }
  }
  const std::string_view name = models::trim_white_space(chat_name);
  if (name.empty()) return {};
  auto profile = api::cached_profile_lookup(name);
  if (!profile) return {};
  // Stripping every leading "@" before adding one back turns "@@casey" into "@casey", and a name
  // of only "@" gives no line.
  std::string_view username = models::trim_white_space(profile->username());
  while (username.starts_with('@')) username.remove_prefix(1);
  if (username.empty()) return {};
  return "@" + std::string(username);
}

}  // namespace tavik::chat_view
