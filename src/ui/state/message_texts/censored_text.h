#pragma once
// A censored message's body is replaced by a fixed placeholder; whatever
// shows or handles messages tells censored ones by it.

#include <string_view>

namespace tavik::message_texts {

inline constexpr std::string_view kCensoredPlaceholder =
    "This message has violated policy and has been censored";

// True when the text, after leading white space, begins with the placeholder.
bool is_censored_text(std::string_view text);

}  // namespace tavik::message_texts
