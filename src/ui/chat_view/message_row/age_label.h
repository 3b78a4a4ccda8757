#pragma once
// A row's age label, kept current by the view's coarse clock (AgeClocks,
// message_row.h). The label is a component of its own, so a tick draws the
// ages again and never the rows around them. Main thread only.

#include <cstdint>
#include <string>

#include "src/ui/chat_view/message_row/message_row.h"
#include "veltra/vdom/element.h"
#include "veltra/vdom/signal.h"

namespace tavik::chat_view::message_row {

enum class AgeClock { Minute, Hour };

// The clock that an age of `age_seconds` changes with.
AgeClock age_clock_for(std::int64_t age_seconds);

struct AgeLabelProps {
  std::int64_t sent_at_ts = 0;  // Unix seconds; 0 or less: `fallback` is shown as it is
  std::string fallback;         // the record's own time text
  std::string style;
  AgeClocks clocks;
  // Another clock the label follows too (the view's menu clock); may be empty.
  veltra::Signal<std::int64_t> also;
  bool operator==(const AgeLabelProps&) const = default;
};

veltra::Element AgeLabel(const AgeLabelProps& props);

}  // namespace tavik::chat_view::message_row
