/*
 * Turns send times into age texts, trying the last key, then the map, and storing a new text only
 * when both miss.
 */
#include "src/ui/home_feed/feed_age_texts.h"

namespace tavik::home_feed {

std::string_view FeedAgeTexts::of(std::int64_t unix_seconds) {
  const auto key = at_.key(unix_seconds);
  // A time without a key bypasses the map, so its text is stored again at each call.
  if (!key) return texts_.keep(at_.text(unix_seconds));
  if (*key == last_key_) return last_text_;
  auto [it, added] = made_.try_emplace(*key);
  if (added) it->second = texts_.keep(at_.text(unix_seconds));
  last_key_ = *key;
  last_text_ = it->second;
  return last_text_;
}

}  // namespace tavik::home_feed
