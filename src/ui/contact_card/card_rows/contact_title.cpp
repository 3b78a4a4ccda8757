/*
 * Looks the trimmed name up in the profile cache and derives both texts from the stored user name,
 * with the trimmed name as the title when that user name is missing or blank.
 */
#include "src/ui/contact_card/card_rows/contact_title.h"

#include "src/models/white_space.h"
#include "src/ui/chat_messages_api/account/profile_cache.h"

namespace tavik::contact_card {

ContactTitle contact_title_and_handle(std::string_view name) {
  const std::string_view key = models::trim_white_space(name);
  if (key.empty()) return {};
  const auto cached = api::cached_profile_lookup(key);
  if (!cached) return {std::string(key), {}};
  ContactTitle out;
  // The title keeps the user name as stored; only the handle is cleaned.
  const bool has_username = cached->has_username();
  const std::string_view username = has_username ? std::string_view(cached->username()) : std::string_view();
  out.title = !models::trim_white_space(username).empty() ? std::string(username) : std::string(key);
  if (has_username) {
    // Trimming has to come before the "@"s are removed: " @@ann " becomes "@@ann" and then "ann",
    // while a leading space would stop the loop at once.
    std::string_view handle = models::trim_white_space(username);
    while (handle.starts_with('@')) handle.remove_prefix(1);
    out.handle = std::string(handle);
  }
  return out;
}

}  // namespace tavik::contact_card
