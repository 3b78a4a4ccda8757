#pragma once
// Telling the server the login PIN the user wants (the hash, and whether the
// server asks for it after the e-mail code). A failed send must not leave the
// server checking an old PIN, so the wanted state is kept as owed under
// "app.chat.ocd_login_pin_owed" until the server took it (the sign-out wipe
// drops it with the account), and each send tries at 0, 1, 2, 4 and 8 s.
// A newer send supersedes the retries of an older one: the newest wanted
// state wins. After the last failure the toast says so; the owed state goes
// out again at the next signed-in start. While a Law Enforcement inspection
// runs nothing is sent: the state stays owed until it ends. Main thread only.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavik::ocd_easy_on_brain {

inline constexpr std::string_view kLoginPinOwedKey = "app.chat.ocd_login_pin_owed";
// When each attempt starts, from the send, in milliseconds.
inline constexpr std::array<std::int64_t, 5> kLoginPinAttemptAtMs = {0, 1000, 2000, 4000, 8000};
inline constexpr std::string_view kLoginPinFailedToast =
    "Couldn't update your login PIN on the server. Check your connection and try again.";

struct LoginPinWanted {
  std::optional<std::string> pin_hash;  // none: left out of the request
  bool enabled = false;
  bool operator==(const LoginPinWanted&) const = default;
};

// Records `wanted` as owed and starts sending it, superseding an older send.
void send_login_pin(LoginPinWanted wanted);

// The owed state, if one is stored and readable.
std::optional<LoginPinWanted> owed_login_pin();

// Sends the owed state, if any; the signed-in start calls it.
void send_owed_login_pin();

namespace testing {
// Answers (or failures) received so far; a retry's wait has begun by the
// time this count moves.
std::size_t login_pin_answers();
}  // namespace testing

}  // namespace tavik::ocd_easy_on_brain
