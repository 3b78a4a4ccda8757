#pragma once
// archive_time_label for the messages of one import: a label shows the
// minute, and consecutive messages mostly share it, so the last one is kept.

#include <cstdint>
#include <string>

#include "src/ui/archives/archive_labels.h"

namespace tavik::archives {

class TimeLabelCache {
 public:
  const std::string& label(std::int64_t seconds) {
    if (seconds == 0) return empty_;
    const std::int64_t minute = seconds / 60 - (seconds % 60 < 0 ? 1 : 0);
    if (!has_ || minute != minute_) {
      label_ = archive_time_label(seconds);
      minute_ = minute;
      has_ = true;
    }
    return label_;
  }

 private:
  bool has_ = false;
  std::int64_t minute_ = 0;
  std::string label_;
  const std::string empty_;
};

}  // namespace tavik::archives
