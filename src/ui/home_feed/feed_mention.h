#pragma once
// Whether a message names the user with an "@" mention.

#include <string_view>

namespace tavik::home_feed {

// True when the text holds "@" + `username` (leading "@" of the name
// ignored, ASCII letters compared without case) as a whole mention: the "@"
// at the start or after white space or one of !"'(,./:;>?, and the name not
// followed by a letter, digit or "_". A blank user name is never mentioned.
bool mentions_user(std::string_view text, std::string_view username);

// mentions_user with the signed-in user's own user name; false without one.
bool mentions_own_user(std::string_view text);

}  // namespace tavik::home_feed
