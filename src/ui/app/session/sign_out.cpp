#include "src/ui/app/session/sign_out.h"

#include <string>
#include <string_view>

#include "client_store/store_map.h"
#include "src/models/clock.h"
#include "src/models/session_epoch.h"
#include "src/ui/app/active_chat/active_chat_reset.h"
#include "src/ui/app/realtime_hooks/realtime_channel_hooks.h"
#include "src/ui/local_store/me_cache.h"
#include "src/ui/local_store/store_keys.h"
#include "src/ui/local_store/string_values.h"
#include "veltra/main_thread.h"
#include "veltra/vdom/global_signal.h"

namespace tavik::session {

namespace {

// Session keys beside the session itself; none begins with "app.", so the
// wipe below leaves them to the steps before it.
constexpr std::string_view kPendingSignupKey = "app_pending_signup";
constexpr std::string_view kAuthStatusKey = "app_auth_status";
constexpr std::string_view kSignedOutStatus = "Signed out.";

constexpr std::string_view kAccountDataPrefix = "app.";
constexpr std::string_view kProfileFieldsPrefix = "app.profile.fields";
// Device facts, not the account's.
constexpr std::string_view kDeviceIdKey = "app.chat.device_id";
constexpr std::string_view kDeviceTzPrefix = "app.chat.device_tz";
// Exports of the signed-out account must not resume for the next one.
constexpr std::string_view kChatExportPrefix = "chat.export.";
constexpr std::string_view kAdsOverrideKey = "app_chat_ads_enabled_override";

bool survives_wipe(std::string_view key) {
  return key == kDeviceIdKey || key.starts_with(kDeviceTzPrefix) || key == local_store::kMeCacheKey ||
         key.starts_with(kProfileFieldsPrefix);
}

void remove_prefixed(std::string_view prefix) {
  for (const std::string& key : app_client_store::keys_with_prefix(prefix)) {
    app_client_store::remove_value(key);
  }
}

void sign_out_wipe() {
  for (const std::string& key : app_client_store::keys_with_prefix(kAccountDataPrefix)) {
    if (!survives_wipe(key)) app_client_store::remove_value(key);
  }
  remove_prefixed(kChatExportPrefix);
  app_client_store::remove_value(kAdsOverrideKey);
  app::reset_active_chat_state();
  veltra::reset_all_global_signals();
  realtime::close_realtime_channel();
}

}  // namespace

void forget_me_cache() {
  app_client_store::remove_value(local_store::kMeCacheKey);
  remove_prefixed(kProfileFieldsPrefix);
}

void sign_out() {
  veltra::assert_main_thread("sign_out");
  app_client_store::remove_value(local_store::kAccountSessionKey);
  app_client_store::remove_value(kPendingSignupKey);
  local_store::put_string_value(local_store::kSignedOutAtKey, std::to_string(models::now_unix_ms()));
  local_store::put_string_value(kAuthStatusKey, kSignedOutStatus);
  models::bump_session_epoch();
  forget_me_cache();
  sign_out_wipe();
}

}  // namespace tavik::session
