#pragma once
// The message list as it stood before the full message rows: one bubble per
// message with its text and time, keyed and windowed as the list is. Kept
// for bench_chat_view, which measures the full rows against it.

#include <cstdint>
#include <string>

#include "src/ui/chat_view/chat_messages/chat_messages.h"
#include "veltra/vdom/element.h"
#include "veltra/vdom/signal.h"

namespace tavik::bench {

struct TextOnlyListProps {
  veltra::Signal<chat_view::ChatMessageList> messages;
  veltra::Signal<std::uint32_t> visible_count;
  bool operator==(const TextOnlyListProps&) const = default;
};

veltra::Element TextOnlyList(const TextOnlyListProps& props);

}  // namespace tavik::bench
