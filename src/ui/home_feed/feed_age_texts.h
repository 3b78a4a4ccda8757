#pragma once
// The age texts ("5 mins ago", "Mar 7, 2025") of one feed build. The clock is
// read once, when the object is made, so every line of the build is aged
// against the same moment; each distinct text is written once into the
// build's text store and shared by the lines that show it. Lives no longer
// than that store. Main thread only.

#include <cstdint>
#include <string_view>
#include <unordered_map>

#include "src/ui/home_feed/feed_text_store.h"
#include "src/ui/state/device_time/time_texts.h"

namespace tavik::home_feed {

class FeedAgeTexts {
 public:
  explicit FeedAgeTexts(FeedTextStore& texts) : texts_(texts) {}

  // device_time::format_time_ago(unix_seconds), as of the object's making;
  // valid while the text store lives.
  std::string_view of(std::int64_t unix_seconds);

 private:
  device_time::TimeAgoAt at_;
  FeedTextStore& texts_;
  std::unordered_map<std::int64_t, std::string_view> made_;
  // One chat's lines run newest first, so the text of the last line is most
  // often the next one's too.
  std::int64_t last_key_ = -1;
  std::string_view last_text_;
};

}  // namespace tavik::home_feed
