/*
 * Looks for a whole "@name" by trying each "@" of the text in turn until one fits or the rest is
 * too short.
 */
#include "src/ui/home_feed/feed_mention.h"

#include <string>

#include "src/models/ascii_case.h"
#include "src/models/white_space.h"
#include "src/ui/profile/own_profile.h"

namespace tavik::home_feed {

namespace {

bool name_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool mention_may_start_after(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v' ||
         std::string_view("!\"'(,./:;>?").find(c) != std::string_view::npos;
}

}  // namespace

bool mentions_user(std::string_view text, std::string_view username) {
  std::string_view name = models::trim_white_space(username);
  // A user name of just "@" becomes empty here and is turned away by the next check.
  if (name.starts_with('@')) name.remove_prefix(1);
  if (name.empty()) return false;
  for (std::size_t at = text.find('@'); at != std::string_view::npos; at = text.find('@', at + 1)) {
    // In "bob@ann" the "@" follows a letter, so it reads as part of a longer word and the search
    // moves on.
    if (at > 0 && !mention_may_start_after(text[at - 1])) continue;
    const std::size_t begin = at + 1;
    // Any later "@" has even less text after it, so none can match.
    if (text.size() - begin < name.size()) return false;
    if (!models::ascii_equal_ignoring_case(text.substr(begin, name.size()), name)) continue;
    const std::size_t end = begin + name.size();
    // For the name "ann", "@anna @ann" fails at the first "@", where an "a" follows, and matches
    // at the second, where the text ends.
    if (end == text.size() || !name_char(text[end])) return true;
  }
  return false;
}

bool mentions_own_user(std::string_view text) {
  // Spares texts without an "@" the profile load.
  if (text.find('@') == std::string_view::npos) return false;
  const profile::OwnProfile own = profile::load_own_profile();
  return own.username.is_value() && mentions_user(text, own.username.text);
}

}  // namespace tavik::home_feed
