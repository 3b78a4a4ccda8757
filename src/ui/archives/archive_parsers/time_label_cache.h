#pragma once
// archive_time_label for the messages of one import, made once per day: a
// label is the day's part ("05 Mar 2024 ") and then "%H:%M", and the messages
// of a chat mostly share their days.

#include <cstdint>
#include <string>

#include "src/ui/archives/archive_labels.h"

namespace tavik::archives {

class TimeLabelCache {
 public:
  const std::string& label(std::int64_t seconds) {
    if (seconds == 0) return empty_;
    // Far outside the calendar's years, where the day's arithmetic could
    // overflow: the label itself says what it is ("").
    constexpr std::int64_t kFar = 4'000'000'000'000;
    if (seconds > kFar || seconds < -kFar) {
      far_label_ = archive_time_label(seconds);
      return far_label_;
    }
    const std::int64_t day = seconds / 86400 - (seconds % 86400 < 0 ? 1 : 0);
    if (!has_day_ || day != day_) {
      // Made from a minute of the day that is never 0, so never the "" of 0;
      // its "%H:%M" is overwritten below, so a message of the same day only
      // rewrites those five characters.
      label_ = archive_time_label(day * 86400 + 60);
      if (label_.size() < 5) label_.clear();  // a day the calendar cannot hold
      day_ = day;
      has_day_ = true;
    }
    if (label_.empty()) return label_;
    const std::int64_t minute_of_day = (seconds - day * 86400) / 60;
    char* time = label_.data() + label_.size() - 5;
    const auto two_digits = [](char* at, std::int64_t value) {
      at[0] = static_cast<char>('0' + value / 10);
      at[1] = static_cast<char>('0' + value % 10);
    };
    two_digits(time, minute_of_day / 60);
    time[2] = ':';
    two_digits(time + 3, minute_of_day % 60);
    return label_;
  }

 private:
  bool has_day_ = false;
  std::int64_t day_ = 0;
  std::string label_;      // the day's label, its last five characters the time
  std::string far_label_;  // a time far outside the calendar's years
  const std::string empty_;
};

}  // namespace tavik::archives
