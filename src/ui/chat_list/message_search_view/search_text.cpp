/*
 * Counts the characters of a text with GLib.
 */
#include "src/ui/chat_list/message_search_view/search_text.h"

#include <glib.h>

namespace tavik::chat_list {

std::size_t char_count(std::string_view text) {
  // g_utf8_strlen expects valid UTF-8, hence the check first. Testing for empty keeps the null
  // pointer of a default string_view away from GLib.
  if (text.empty() || !g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) {
    return text.size();
  }
  return static_cast<std::size_t>(g_utf8_strlen(text.data(), static_cast<gssize>(text.size())));
}

}  // namespace tavik::chat_list
