/*
 * Walks UTF-8 text one character at a time for the emoji splitter and the slug, fills in one
 * inline style string, and turns the muted chats into a stored record and back. Both text walks
 * step by the decoded length, or by one byte when decoding fails, so they reach the end of
 * malformed input too. The muted-chat pair shares one store key.
 */
#include "src/ui/chat_view/mod/chat_view_helpers.h"

#include <algorithm>
#include <cctype>
#include <iterator>

#include <fmt/format.h>

#include "client_store/typed_access.h"
#include "src/models/ascii_case.h"
#include "src/models/clock.h"
#include "src/models/utf8.h"
#include "src/models/white_space.h"
#include "src/ui/chat_local/chat_cache.h"
#include "src/ui/chat_messages_api/outbox.h"
#include "src/ui/chat_view/moderation_until/moderation_until.h"
#include "src/ui/groups_api/group_lists.h"
#include "src/ui/local_store/proto/value_records.pb.h"
#include "src/ui/state/identity/identity.h"
#include "src/ui/state/ui_flags/moderation_notices.h"
#include "src/ui/state/ui_flags/ui_flags.h"

namespace tavik::chat_view {

std::vector<std::string> split_emoji_chars(std::string_view text) {
  std::vector<std::string> chars;
  while (!text.empty()) {
    const auto c = models::decode_first_char(text);
    const std::size_t length = c ? c->length : 1;
    // A byte that does not decode has no code point to compare, so the test on c comes first and
    // the byte is kept as its own text.
    if (!c || c->code_point != U'\uFE0F') chars.emplace_back(text.substr(0, length));
    text.remove_prefix(length);
  }
  return chars;
}

std::string top_bar_style(std::string_view justify, int gap_px) {
  // The later padding-top overrides the top side of the padding shorthand, so their order matters:
  // swapped, the safe-area inset would be lost.
  return fmt::format(
      "display: flex; align-items: center; justify-content: {}; gap: {}px; min-height: 44px; padding: 8px "
      "{}px; background: {}; border-bottom: 0.5px solid {}; padding-top: "
      "calc(var(--safe-area-top-effective, env(safe-area-inset-top, 0px)) + 8px); flex-shrink: 0;",
      justify, gap_px, 16, "var(--tc-header-bg)", "var(--tc-separator)");
}

std::string identifier_slug(std::string_view text) {
  std::string slug;
  slug.reserve(text.size());
  while (!text.empty()) {
    const auto c = models::decode_first_char(text);
    const std::size_t length = c ? c->length : 1;
    // The unsigned cast keeps bytes from 0x80 up non-negative, as std::isalnum and std::tolower
    // require.
    const unsigned char first = static_cast<unsigned char>(text.front());
    // One "_" per character, however many bytes it takes.
    slug += length == 1 && std::isalnum(first) ? static_cast<char>(std::tolower(first)) : '_';
    text.remove_prefix(length);
  }
  return slug;
}

std::set<std::string> load_muted_chats() {
  std::set<std::string> chats;
  if (const auto stored = app_client_store::get_value<store::StringSetValue>(kMutedChatsKey))
    chats.insert(stored->values().begin(), stored->values().end());
  return chats;
}

void save_muted_chats(const std::set<std::string>& chats) {
  store::StringSetValue value;
  // The record holds the whole set, so muting one more chat means loading, inserting and saving
  // the result.
  value.mutable_values()->Assign(chats.begin(), chats.end());
  app_client_store::set_value(kMutedChatsKey, value);
}

}  // namespace tavik::chat_view
