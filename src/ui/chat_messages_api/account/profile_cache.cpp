#include "src/ui/chat_messages_api/account/profile_cache.h"

#include <glib.h>

#include <memory>

#include "client_store/store_map.h"
#include "client_store/typed_access.h"
#include "src/models/account_number.h"
#include "src/models/utf8.h"
#include "src/models/white_space.h"
#include "veltra/gobject_ptr.h"

namespace tavik::api {

namespace {

std::string joined(std::string_view prefix, std::string_view suffix) {
  return std::string(prefix).append(suffix);
}

std::optional<store::CachedContact> read_entry(std::string_view prefix, std::string_view suffix) {
  if (suffix.empty()) return std::nullopt;
  return app_client_store::get_value<store::CachedContact>(joined(prefix, suffix));
}

void drop_entries_of(std::string_view prefix, std::string_view account_key) {
  for (const std::string& key : app_client_store::keys_with_prefix(prefix)) {
    auto entry = app_client_store::get_value<store::CachedContact>(key);
    if (entry && entry->tavikaccountid() == account_key) app_client_store::remove_value(key);
  }
}

}  // namespace

bool parse_account_id(std::string_view text) { return models::account_number_from_key(text).has_value(); }

std::string profile_name_key(std::string_view name) {
  name = models::trim_white_space(name);
  while (name.starts_with('@')) name.remove_prefix(1);
  if (name.empty() || !models::is_valid_utf8(name)) return {};
  const veltra::GCharPtr lower(g_utf8_strdown(name.data(), static_cast<gssize>(name.size())));
  return lower ? std::string(lower.get()) : std::string();
}

std::optional<store::CachedContact> cached_profile(std::string_view account_key) {
  return read_entry(kProfileCachePrefix, models::trim_white_space(account_key));
}

std::optional<store::CachedContact> cached_profile_by_name(std::string_view name) {
  return read_entry(kProfileCacheByUsernamePrefix, profile_name_key(name));
}

std::optional<store::CachedContact> cached_profile_lookup(std::string_view name) {
  const std::string suffix = profile_name_key(name);
  if (auto entry = read_entry(kProfileCacheByUsernamePrefix, suffix)) return entry;
  return read_entry(kProfileCacheByDisplayNamePrefix, suffix);
}

std::string display_name_for_name(std::string_view name) {
  if (auto entry = cached_profile_lookup(name)) {
    std::string_view display = models::trim_white_space(entry->display_name());
    if (!display.empty()) return std::string(display);
  }
  return std::string(models::trim_white_space(name));
}

void store_cached_contact(const store::CachedContact& contact) {
  if (auto key = models::trim_white_space(contact.tavikaccountid()); !key.empty()) {
    app_client_store::set_value(joined(kProfileCachePrefix, key), contact);
  }
  if (auto key = profile_name_key(contact.username()); !key.empty()) {
    app_client_store::set_value(joined(kProfileCacheByUsernamePrefix, key), contact);
  }
  // Written in the form it is looked up in (leading "@" removed as well).
  if (auto key = profile_name_key(contact.display_name()); !key.empty()) {
    app_client_store::set_value(joined(kProfileCacheByDisplayNamePrefix, key), contact);
  }
}

void invalidate_profile_cache(std::string_view account_key) {
  account_key = models::trim_white_space(account_key);
  if (account_key.empty()) return;
  app_client_store::remove_value(joined(kProfileCachePrefix, account_key));
  drop_entries_of(kProfileCacheByUsernamePrefix, account_key);
  drop_entries_of(kProfileCacheByDisplayNamePrefix, account_key);
  PROFILE_CACHE_VERSION.update([](std::uint64_t n) { return n + 1; });
}

}  // namespace tavik::api
