#pragma once
// Lookups of other accounts' profiles on the chat API; every answer is
// written into the profile cache, the one state these requests own. Main
// thread only.

#include <cstddef>
#include <expected>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/ui/chat_messages_api/account/proto/account_records.pb.h"
#include "src/ui/chat_messages_api/api_error.h"
#include "src/ui/local_store/proto/cache_records.pb.h"
#include "veltra/task.h"

namespace tavik::api {

// The key a user name is fetched under: trimmed, leading "@" removed, ASCII
// letters lower-cased; none when empty or holding anything but ASCII letters,
// digits, "-", "." and "_".
std::optional<std::string> account_slug_key(std::string_view slug);

// GET /v1/accounts/{name}. A fresh cached entry (fetched under 5 minutes ago
// since sign-in) answers without a request; a name answered 404 is not asked
// again until sign-out unless a later fetch finds it.
// A name that cannot be one is BadRequest without a request; a remembered 404
// is NotFound.
veltra::Task<std::expected<AccountProfile, ApiError>> fetch_account_by_slug(std::string slug);

// Account key -> user name, else display name.
using ProfileNames = std::map<std::string, std::string>;
// POST /v1/accounts/by-tavikaccountids; an empty list sends nothing.
veltra::Task<std::expected<ProfileNames, ApiError>> lookup_profiles(std::vector<std::string> keys);

// One account now: at most one request per 5 minutes, or per 20 seconds
// while the service does not know the account.
veltra::Task<std::optional<store::CachedContact>> lookup_profiles_cached(std::string key);

// Many accounts soon, with lookup_profiles_cached's freshness: the key joins
// the keys asked for before the main loop's next turn, and one lookup then
// asks for all of them, up to kProfileLookupBatch keys per request (a page
// of group members in one). A key fetched under 5 minutes ago, or whose
// lookup is on its way, is not asked for again.
inline constexpr std::size_t kProfileLookupBatch = 100;
void queue_profile_lookup(std::string_view key);

// Whether a 404 was seen for the key since sign-in.
bool is_missing_slug(const std::string& key);

}  // namespace tavik::api
