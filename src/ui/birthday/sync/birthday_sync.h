#pragma once
// The user setting the birthday. Main thread only.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "veltra/task.h"

namespace tavik::birthday {

inline constexpr std::string_view kMonthError = "Month must be between 1 and 12.";
inline constexpr std::string_view kYearError = "Year must be between 0 and 9999.";

// What a screen places in its component context to hear that a birthday it
// set reached the service (and the own account record was fetched again).
// The post outlives the screen, so the callback must bear being called after
// it closed.
struct BirthdayPosted {
  std::function<void()> on_posted;
};

// Sets the birthday the user chose; none on success, else the error text:
// in Law Enforcement mode the refusal (also shown as the toast), then the
// month's, the year's (one outside 0 to 9999 would store a text that never
// parses) and the day's. A failure changes nothing. On success a birthday
// that differs from PROFILE_BIRTHDAY is stored with its set-at time and the
// user state is pushed; changed or not, the confirmed flag is set and
// post_birthday is started with `on_posted`.
std::optional<std::string> set_birthday(std::uint32_t day, std::uint32_t month, std::int32_t year,
                                        std::function<void()> on_posted = {});

// Sends the birthday to the service (POST /v1/me/dob). Nothing is sent while
// inspecting or without a session. A decoded answer refreshes the own account
// record, then calls `on_posted`; failures are silent (the user-state push
// carries the birthday all the same).
veltra::Task<void> post_birthday(std::string text, std::function<void()> on_posted = {});

}  // namespace tavik::birthday
