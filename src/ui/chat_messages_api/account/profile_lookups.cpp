#include "src/ui/chat_messages_api/account/profile_lookups.h"

#include <algorithm>
#include <iterator>
#include <set>
#include <utility>

#include "src/models/white_space.h"
#include "src/ui/chat_messages_api/account/key_sets.h"
#include "src/ui/chat_messages_api/account/profile_cache.h"
#include "src/ui/chat_messages_api/request_pipeline.h"
#include "src/ui/chat_messages_api/service_urls.h"
#include "src/ui/chat_messages_api/uri_encoding.h"
#include "src/ui/state/identity/session_tasks.h"
#include "veltra/spawn.h"
#include "veltra/time.h"
#include "veltra/vdom/global_state.h"

namespace tavik::api {

namespace {

constexpr std::int64_t kFreshMs = 300'000;
// A lookup the service left unanswered may be tried again 20 s later.
constexpr std::int64_t kUnansweredRetryMs = 20'000;

struct LookupState {
  std::map<std::string, std::int64_t> fetch_times;  // account key or slug key -> Unix ms
  std::set<std::string> missing_slugs;
  std::vector<std::string> queued;  // keys for the next batched lookup
  bool batch_spawned = false;
};

veltra::GlobalState<LookupState> PROFILE_LOOKUPS;
LookupState& state() { return *PROFILE_LOOKUPS; }

bool is_slug_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_';
}

bool fresh(const std::string& key, std::int64_t now) {
  auto it = state().fetch_times.find(key);
  return it != state().fetch_times.end() && now - it->second < kFreshMs;
}

AccountProfile profile_of(const store::CachedContact& entry) {
  AccountProfile profile;
  profile.set_tavikaccountid(entry.tavikaccountid());
  profile.set_display_name(entry.display_name());
  profile.set_username(entry.username());
  profile.set_bio(entry.bio());
  profile.set_country(entry.country());
  profile.set_avatar_url(entry.avatar_url());
  profile.set_banner_url(entry.banner_url());
  profile.set_is_deleted(entry.is_deleted());
  return profile;
}

store::CachedContact entry_of(const AccountProfile& user, std::int64_t now) {
  store::CachedContact entry;
  entry.set_tavikaccountid(user.tavikaccountid());
  entry.set_display_name(user.display_name());
  entry.set_username(user.username());
  entry.set_bio(user.bio());
  entry.set_country(user.country());
  entry.set_avatar_url(user.avatar_url());
  entry.set_banner_url(user.banner_url());
  entry.set_is_deleted(user.is_deleted());
  entry.set_cached_at_ms(now);
  return entry;
}

// Bio, country and banner stay absent: the lite record does not carry them.
store::CachedContact entry_of(const LiteProfile& lite, std::int64_t now) {
  store::CachedContact entry;
  entry.set_tavikaccountid(lite.tavikaccountid());
  entry.set_display_name(lite.display_name());
  entry.set_username(lite.username());
  entry.set_avatar_url(lite.avatar_url());
  entry.set_is_deleted(lite.is_deleted());
  entry.set_cached_at_ms(now);
  return entry;
}

}  // namespace

std::optional<std::string> account_slug_key(std::string_view slug) {
  slug = models::trim_white_space(slug);
  while (slug.starts_with('@')) slug.remove_prefix(1);
  if (slug.empty()) return std::nullopt;
  std::string key;
  key.reserve(slug.size());
  for (char c : slug) {
    if (!is_slug_char(c)) return std::nullopt;
    key.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
  }
  return key;
}

bool is_missing_slug(const std::string& key) { return state().missing_slugs.contains(key); }

veltra::Task<std::expected<AccountProfile, ApiError>> fetch_account_by_slug(std::string slug) {
  const auto key = account_slug_key(slug);
  if (!key) co_return std::unexpected(refused_path_error());
  auto cached = cached_profile_by_name(*key);
  if (cached && fresh(*key, veltra::wall_clock_unix_ms())) co_return profile_of(*cached);
  if (!cached && is_missing_slug(*key)) co_return std::unexpected(ApiError::of(ApiError::Kind::NotFound));

  auto path = format_path("/v1/accounts/{}", {*key});
  if (!path) co_return std::unexpected(refused_path_error());
  auto answer = co_await fetch_record<AccountBySlugResponse>(get_call(api_url(*path)), ObserveSend::No);
  if (!answer) {
    if (answer.error().kind == ApiError::Kind::NotFound) {
      state().missing_slugs.insert(*key);
      cap_key_set(state().missing_slugs);
    }
    co_return std::unexpected(std::move(answer.error()));
  }
  if (!answer->has_user()) co_return std::unexpected(ApiError::of(ApiError::Kind::MalformedResponse));

  const std::int64_t now = veltra::wall_clock_unix_ms();
  state().missing_slugs.erase(*key);
  state().fetch_times[*key] = now;
  store_cached_contact(entry_of(answer->user(), now));
  co_return answer->user();
}

veltra::Task<std::expected<ProfileNames, ApiError>> lookup_profiles(std::vector<std::string> keys) {
  if (keys.empty()) co_return ProfileNames{};
  LookupByTavikAccountIdsRequest body;
  for (const std::string& key : keys) body.add_tavikaccountids(key);
  auto answer = co_await fetch_record<LookupByTavikAccountIdsResponse>(
      protobuf_call(HttpMethod::Post, api_url("/v1/accounts/by-tavikaccountids"), body), ObserveSend::Yes);
  if (!answer) co_return std::unexpected(std::move(answer.error()));

  std::map<std::string, const LiteProfile*> by_key;
  for (const LiteProfile& profile : answer->profiles()) by_key[profile.tavikaccountid()] = &profile;
  const std::int64_t now = veltra::wall_clock_unix_ms();
  ProfileNames names;
  for (const auto& [key, profile] : by_key) {
    std::string_view name = models::trim_white_space(profile->username());
    if (name.empty()) name = models::trim_white_space(profile->display_name());
    if (!name.empty()) names[key] = std::string(name);
    store_cached_contact(entry_of(*profile, now));
  }
  co_return names;
}

namespace {

// A key the answer left without a profile may be asked for again 20 s after
// `asked_at`.
void note_unanswered(const std::string& key, std::int64_t asked_at) {
  if (!cached_profile(key)) state().fetch_times[key] = asked_at - (kFreshMs - kUnansweredRetryMs);
}

veltra::Task<void> run_queued_lookups() {
  std::vector<std::string> keys = std::exchange(state().queued, {});
  state().batch_spawned = false;
  while (!keys.empty()) {
    const std::size_t count = std::min(keys.size(), kProfileLookupBatch);
    std::vector<std::string> batch(
        std::make_move_iterator(keys.begin()),
        std::make_move_iterator(keys.begin() + static_cast<std::ptrdiff_t>(count)));
    keys.erase(keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(count));
    const std::int64_t asked_at = veltra::wall_clock_unix_ms();
    co_await lookup_profiles(batch);
    for (const std::string& key : batch) note_unanswered(key, asked_at);
  }
}

}  // namespace

veltra::Task<std::optional<store::CachedContact>> lookup_profiles_cached(std::string key) {
  key = std::string(models::trim_white_space(key));
  if (key.empty()) co_return std::nullopt;
  auto first = cached_profile(key);
  const std::int64_t asked_at = veltra::wall_clock_unix_ms();
  if (fresh(key, asked_at)) co_return first;
  state().fetch_times[key] = asked_at;
  co_await lookup_profiles({key});
  note_unanswered(key, asked_at);
  auto second = cached_profile(key);
  co_return second ? second : first;
}

void queue_profile_lookup(std::string_view key) {
  std::string trimmed = models::trimmed(key);
  const std::int64_t now = veltra::wall_clock_unix_ms();
  if (trimmed.empty() || fresh(trimmed, now)) return;
  // Marked as asked now, so the same key asked again before its answer
  // lands (another avatar, the next render) waits for this one.
  state().fetch_times[trimmed] = now;
  state().queued.push_back(std::move(trimmed));
  if (std::exchange(state().batch_spawned, true)) return;
  // Detached: a lookup cut off half-way would still count as fresh and hold
  // the next one back for minutes. It starts at the loop's next turn, after
  // the render that asked.
  identity::spawn_for_session([]() -> veltra::Task<void> { co_await run_queued_lookups(); });
}

}  // namespace tavik::api
