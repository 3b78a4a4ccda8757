#pragma once
// A test's view of the order in which the chat view's effects run: each
// effect names itself here as it runs. Nothing listens in the program.

#include <functional>
#include <string_view>

namespace tavik::chat_view {

namespace detail {
void trace_effect(std::string_view name);
}  // namespace detail

namespace testing {
// Installs the listener (an empty one stops listening).
void trace_chat_view_effects(std::function<void(std::string_view)> listener);
}  // namespace testing

}  // namespace tavik::chat_view
