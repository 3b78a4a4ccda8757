#pragma once
// The sentences the sign-in flows show, shared by the flows and the screen.

#include <string>
#include <string_view>

namespace tavik::login {

inline constexpr std::string_view kSignedInStatus = "Signed in.";
inline constexpr std::string_view kNotStartedHere =
    "That sign-in wasn't started on this device. Please sign in again.";
inline constexpr std::string_view kLinkExpired = "That sign-in link expired. Send a new one.";

// "Your account has been banned. Please contact <support address> with your
// tavikaccountid to appeal." with the configured support address.
std::string default_ban_message();

}  // namespace tavik::login
