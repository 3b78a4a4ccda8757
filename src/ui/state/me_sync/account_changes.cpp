#include "src/ui/state/me_sync/account_changes.h"

#include <utility>

#include "src/ui/chat_messages_api/account/profile_cache.h"
#include "src/ui/state/group_members/group_members.h"
#include "src/ui/state/identity/identity.h"
#include "src/ui/state/me_sync/me_sync.h"
#include "src/ui/state/toast/toast.h"

namespace tavik::me_sync {

veltra::Task<std::expected<api::AccountProfile, api::ApiError>> update_account_fields(
    api::AccountFields fields) {
  const bool renamed = fields.display_name.has_value();
  auto profile = co_await api::update_account_fields(std::move(fields));
  if (!profile) co_return profile;
  // The groups' member rows name the user too; a channel shows the new name now.
  if (renamed) {
    const std::string own = !profile->tavikaccountid().empty()
                                ? profile->tavikaccountid()
                                : identity::signed_in_account_id().value_or(std::string());
    group_members::rename_member_rows(own, profile->display_name());
  }
  co_await sync_me();
  invalidate_own_profile();
  api::PROFILE_CACHE_VERSION.update([](std::uint64_t n) { return n + 1; });
  co_return profile;
}

veltra::Task<std::expected<void, api::ApiError>> change_phone(std::string phone) {
  auto changed = co_await api::change_phone(std::move(phone));
  if (changed) {
    co_await sync_me();
    invalidate_own_profile();
  } else if (changed.error().kind == api::ApiError::Kind::BadRequest) {
    toast::show_toast(api::phone_change_error_text(changed.error().text));
  }
  co_return changed;
}

veltra::Task<std::expected<void, api::ApiError>> set_username(std::string username) {
  auto changed = co_await api::set_username(std::move(username));
  if (!changed) co_return changed;
  co_await sync_me();
  invalidate_own_profile();
  co_return changed;
}

veltra::Task<std::expected<void, api::ApiError>> set_timezone(std::int32_t offset_minutes) {
  auto changed = co_await api::set_timezone(offset_minutes);
  if (changed) co_await sync_me();
  co_return changed;
}

}  // namespace tavik::me_sync
