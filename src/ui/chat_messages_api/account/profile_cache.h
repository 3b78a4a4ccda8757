#pragma once
// The cache of other accounts' profiles: CachedContact records under three
// keys (account key, user name, display name). Reads are store reads only,
// cheap enough for every render. Main thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "src/ui/local_store/proto/cache_records.pb.h"
#include "veltra/vdom/global_signal.h"

namespace tavik::api {

inline constexpr std::string_view kProfileCachePrefix = "app.chat.profile_cache.";
inline constexpr std::string_view kProfileCacheByUsernamePrefix = "app.chat.profile_cache_by_username.";
inline constexpr std::string_view kProfileCacheByDisplayNamePrefix = "app.chat.profile_cache_by_displayname.";

// Raised when a prefetch pass stored profiles and when an entry is dropped;
// views showing cached profiles read it to re-render.
inline veltra::GlobalSignal<std::uint64_t> PROFILE_CACHE_VERSION{[]() -> std::uint64_t { return 0; }};

// "tavikaccountid" followed by a positive decimal number.
bool parse_account_id(std::string_view text);

// The suffix of a user-name or display-name key, for writes and reads alike:
// trimmed, leading "@" removed, lower-cased (full Unicode); empty text for
// text that is not UTF-8.
std::string profile_name_key(std::string_view name);

std::optional<store::CachedContact> cached_profile(std::string_view account_key);
// From the user-name key.
std::optional<store::CachedContact> cached_profile_by_name(std::string_view name);
// The user-name entry, else the display-name entry.
std::optional<store::CachedContact> cached_profile_lookup(std::string_view name);
// The cached display name when it is not blank, else the trimmed name.
std::string display_name_for_name(std::string_view name);

// Writes the entry under each key whose suffix is not empty: its account
// key, user name and display name.
void store_cached_contact(const store::CachedContact& contact);

// Drops every entry of the account. Raises PROFILE_CACHE_VERSION. (The own
// account's record is fetched again by the me sync, not here.)
void invalidate_profile_cache(std::string_view account_key);

}  // namespace tavik::api
