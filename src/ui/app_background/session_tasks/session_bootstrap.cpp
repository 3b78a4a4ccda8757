#include "src/ui/app_background/session_tasks/session_bootstrap.h"

#include <string>

#include "src/models/white_space.h"
#include "src/ui/app/le_mode/le_mode.h"
#include "src/ui/app/me_sync/account_changes.h"
#include "src/ui/app/me_sync/me_sync.h"
#include "src/ui/app/self_notes_sync/self_notes_pull.h"
#include "src/ui/app/ui_flags/ui_flags.h"
#include "src/ui/app_background/session_tasks/session_refresh.h"
#include "src/ui/chat_messages_api/auth_token.h"
#include "src/ui/local_store/me_cache.h"
#include "src/ui/profile/own_profile.h"

namespace tavik::session_tasks {

namespace {

bool blank(const std::string& text) { return models::trim_white_space(text).empty(); }

bool needs_onboarding(const api::MeResponse& me) { return blank(me.phone()) || blank(me.display_name()); }

// The own profile keeps no phone number, so only a username kept on this
// device is offered to an account the service knows without one.
veltra::Task<void> offer_own_username() {
  auto cached = local_store::load_cached_me();
  if (!cached || !blank(cached->username())) co_return;
  auto username = profile::load_own_profile().username;
  if (!username) co_return;
  co_await me_sync::set_username(std::move(*username));
}

}  // namespace

veltra::Task<void> session_task() {
  co_await ensure_fresh_session_async();
  if (!api::auth_token()) co_return;
  auto me = co_await me_sync::sync_me();
  if (me && needs_onboarding(*me) && !le_mode::LE_SESSION_ACTIVE.peek())
    ui_flags::ONBOARDING_REQUEST.set(true);
  co_await self_notes::sync_self_notes();
  co_await offer_own_username();
}

}  // namespace tavik::session_tasks
