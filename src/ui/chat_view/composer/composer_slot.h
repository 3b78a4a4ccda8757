#pragma once
// The bottom slot of the chat screen: the composer, or a one-line bar that
// takes its place when the user cannot write at all.

#include <string>
#include <string_view>

#include "src/ui/chat_view/posting_gate/posting_gate.h"
#include "veltra/vdom/element.h"

namespace tavik::chat_view {

// The bottom inset the bars and the composer pad by.
std::string_view bottom_inset(bool embedded);

}  // namespace tavik::chat_view
