#pragma once
// Store keys of the records kept here. A per-item key is a fixed prefix ending
// in a dot followed by the item's id, unescaped, so a prefix scan finds every
// item of a kind.

#include <string>
#include <string_view>

namespace tavik::local_store {

inline constexpr std::string_view kAccountSessionKey = "tavikaccountid_session";
inline constexpr std::string_view kSignedOutAtKey = "tavikaccountid_signed_out_at";
// The one-time state of a browser sign-in in progress.
inline constexpr std::string_view kOAuthClientStateKey = "app_oauth_client_state";
inline constexpr std::string_view kGiftLoggedIdsKey = "app.chat.gift_logged_ids";
inline constexpr std::string_view kArchivedChatsKey = "app.chat.archived";
inline constexpr std::string_view kRecencyIndexKey = "app.chat.recency-index";
inline constexpr std::string_view kHomeEventsKey = "app.chat.home_events";

inline constexpr std::string_view kLeSessionActiveKey = "app.le.session_active";
inline constexpr std::string_view kLeInspectingKey = "app.le.inspecting";
inline constexpr std::string_view kLeLoginPendingKey = "app.le.login_pending";

inline constexpr std::string_view kChatMessagesPrefix = "app.chat.messages.";
inline constexpr std::string_view kLastOpenedPrefix = "app.chat.last_opened.";
inline constexpr std::string_view kSeenPrefix = "app.chat.seen.";
inline constexpr std::string_view kLastSeenPrefix = "app.chat.last_seen.";
inline constexpr std::string_view kLastDeliveredPrefix = "app.chat.last_delivered.";

inline std::string chat_messages_key(std::string_view chat_id) {
  return std::string(kChatMessagesPrefix).append(chat_id);
}
inline std::string last_opened_key(std::string_view chat_id) {
  return std::string(kLastOpenedPrefix).append(chat_id);
}
inline std::string last_seen_key(std::string_view chat_id) {
  return std::string(kLastSeenPrefix).append(chat_id);
}
inline std::string seen_key(std::string_view chat_id) { return std::string(kSeenPrefix).append(chat_id); }
inline std::string last_delivered_key(std::string_view chat_id) {
  return std::string(kLastDeliveredPrefix).append(chat_id);
}

}  // namespace tavik::local_store
