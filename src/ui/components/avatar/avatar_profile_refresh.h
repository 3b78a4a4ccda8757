#pragma once
// Avatars that look a person up also ask for a fresh profile now and then, so
// that a picture changed elsewhere reaches them. One table of request times,
// shared by every avatar, keeps that to one request a minute per person.
// The table starts empty for every account. Main thread only.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tavik::components {

inline constexpr std::int64_t kAvatarProfileRefreshMs = 60'000;
// The table is emptied when it holds this many keys and another is recorded.
inline constexpr std::size_t kAvatarRefreshTableLimit = 5'001;

// Records a request for `table_key` and answers true, unless that key was
// recorded less than kAvatarProfileRefreshMs ago (false, nothing recorded).
bool note_avatar_profile_request(const std::string& table_key);

// With an account key, looks the account up by key, in one batched lookup
// with every other key asked for before the main loop's next turn; without
// one, by `name` (its table key is "slug:" followed by `name`). The request
// runs as a task of its own, which outlives the avatar that asked, unless the
// table says it was asked for within the last minute. The answer lands in the
// profile cache.
void refresh_avatar_profile(std::string_view account_key, std::string_view name);

namespace testing {
std::size_t avatar_refresh_table_size();
}  // namespace testing

}  // namespace tavik::components
