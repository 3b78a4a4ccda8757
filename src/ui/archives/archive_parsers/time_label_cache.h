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
      label_ = archive_time_label(seconds);
      return label_;
    }
    const std::int64_t day = seconds / 86400 - (seconds % 86400 < 0 ? 1 : 0);
    if (!has_day_ || day != day_) {
      // Made from a minute of the day that is never 0, so never the "" of 0.
      day_prefix_ = archive_time_label(day * 86400 + 60);
      if (day_prefix_.size() >= 5) day_prefix_.resize(day_prefix_.size() - 5);
      day_ = day;
      has_day_ = true;
    }
    label_ = day_prefix_;
    if (label_.empty()) return label_;  // a day the calendar cannot hold
    const std::int64_t minute_of_day = (seconds - day * 86400) / 60;
    const auto two_digits = [this](std::int64_t value) {
      label_.push_back(static_cast<char>('0' + value / 10));
      label_.push_back(static_cast<char>('0' + value % 10));
    };
    two_digits(minute_of_day / 60);
    label_.push_back(':');
    two_digits(minute_of_day % 60);
    return label_;
  }

 private:
  bool has_day_ = false;
  std::int64_t day_ = 0;
  std::string day_prefix_;
  std::string label_;
  const std::string empty_;
};

}  // namespace tavik::archives
