#pragma once
// The texts of the message list's scroll scripts (message_list.h runs
// them). Main thread only.

#include <cstdint>
#include <optional>
#include <string>

namespace tavik::chat_view::message_list {

// The texts evaluated, for tests: the offset only when finite, else null.
std::string home_scroll_restore_script(std::optional<double> saved_offset);
std::string scroll_to_target_script(std::uint64_t target);

}  // namespace tavik::chat_view::message_list
