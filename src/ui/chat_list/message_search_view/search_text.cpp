#include "src/ui/chat_list/message_search_view/search_text.h"

#include <glib.h>

#include <memory>

#include "src/models/ascii_case.h"

namespace tavik::chat_list {

namespace {

bool plain_ascii(std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

bool valid_utf8(std::string_view text) {
  return g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr);
}

}  // namespace

std::string fold_case(std::string_view text) {
  // The common case needs no allocation by GLib.
  if (plain_ascii(text) || !valid_utf8(text)) return models::ascii_lower(text);
  std::unique_ptr<gchar, decltype(&g_free)> lower(
      g_utf8_strdown(text.data(), static_cast<gssize>(text.size())), g_free);
  return lower ? std::string(lower.get()) : models::ascii_lower(text);
}

std::size_t char_count(std::string_view text) {
  if (text.empty() || !valid_utf8(text)) return text.size();
  return static_cast<std::size_t>(g_utf8_strlen(text.data(), static_cast<gssize>(text.size())));
}

}  // namespace tavik::chat_list
