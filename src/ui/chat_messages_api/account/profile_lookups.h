#pragma once
// Lookups of other accounts' profiles on the chat API; every answer is
// written into the profile cache. None of them fails loudly. Main thread only.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "src/ui/chat_messages_api/account/proto/account_records.pb.h"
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
veltra::Task<std::optional<AccountProfile>> fetch_account_by_slug(std::string slug);

struct ProfileNames {
  bool ok = false;
  std::map<std::string, std::string> names;  // account key -> user name, else display name
};
// POST /v1/accounts/by-tavikaccountids.
veltra::Task<ProfileNames> lookup_profiles(std::vector<std::string> keys);

// One account now: at most one request per 5 minutes, or per 20 seconds
// while the service does not know the account.
veltra::Task<std::optional<store::CachedContact>> lookup_profiles_cached(std::string key);

// Whether a 404 was seen for the key since sign-in.
bool is_missing_slug(const std::string& key);

}  // namespace tavik::api
