/*
 * Posts one group's notification choices to the chat API and discards the outcome.
 */
#include "src/ui/groups_api/notification_prefs.h"

#include <utility>

#include "src/models/white_space.h"
#include "src/ui/chat_messages_api/request_pipeline.h"
#include "src/ui/chat_messages_api/service_urls.h"
#include "src/ui/groups_api/proto/notification_prefs.pb.h"
#include "src/ui/state/le_mode/le_mode.h"

namespace tavik::groups_api {

// Both arguments are taken by value, so the coroutine owns them while it is suspended.
veltra::Task<void> push_notification_prefs(std::string group_key, NotificationPrefs prefs) {
  const std::string key(models::trim_white_space(group_key));
  if (key.empty() || le_mode::le_writes_refused()) co_return;
  // Flags left false take no bytes: key "g1" with everyone and role set makes an 8-byte body.
  NotificationPrefsRequest body;
  body.set_group_key(key);
  body.set_all(prefs.all);
  body.set_everyone(prefs.everyone);
  body.set_you(prefs.you);
  body.set_role(prefs.role);
  (void)co_await api::send_for_status(
      api::protobuf_call(api::HttpMethod::Post, api::api_url("/v1/me/notification-prefs"), body),
      api::ObserveSend::No);
}

}  // namespace tavik::groups_api
