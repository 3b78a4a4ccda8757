#pragma once
// Sending one group's Home notification preferences to the chat API (POST
// /v1/me/notification-prefs). Fire and forget: the local rule is the truth
// and nothing is retried or shown. Main thread only.

#include <string>

#include "veltra/task.h"

namespace tavik::groups_api {

struct NotificationPrefs {
  bool all = false;
  bool everyone = false;
  bool you = false;
  bool role = false;
  bool operator==(const NotificationPrefs&) const = default;
};

// Sends nothing for a group key that is blank after trimming, or while
// signed out. A 403 passes the response gate (a ban ends the session); any
// other refusal or a network failure is dropped.
veltra::Task<void> push_notification_prefs(std::string group_key, NotificationPrefs prefs);

}  // namespace tavik::groups_api
