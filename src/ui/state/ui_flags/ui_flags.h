#pragma once
// The application's notice state: pending notices, view flags and screen
// requests that request handlers, tasks and screens write, and the shell,
// the overlay modals and the screen gates read. None is stored: each starts
// at its default and the sign-out reset of every global signal brings it
// back there. Main thread only.
//
// Moderation, report-result, appeal and upload-limit notices change only
// through the operations of this module, so every writer changes them alike.

#include <optional>
#include <string>
#include <vector>

#include "src/ui/state/app_screen/app_screen.h"
#include "src/ui/state/ui_flags/notice_records.h"
#include "veltra/vdom/global_signal.h"

namespace tavik::ui_flags {

namespace detail {
template <typename T>
T initial() {
  return T{};
}
}  // namespace detail

// Where "back" leads from a page entered from another screen; none: Home
// with the Home tab. The shell's back handler takes it.
inline veltra::GlobalSignal<std::optional<app::AppScreen>> RETURN_SCREEN{
    detail::initial<std::optional<app::AppScreen>>};

// Dialogs of the home menu.
inline veltra::GlobalSignal<bool> ADD_FRIEND_DIALOG_OPEN{detail::initial<bool>};
inline veltra::GlobalSignal<bool> NEW_GROUP_DIALOG_OPEN{detail::initial<bool>};
inline veltra::GlobalSignal<bool> JOIN_GROUP_DIALOG_OPEN{detail::initial<bool>};

// The home list shows its outgoing view (only while the home setting
// app.home.ocd_outgoing_tab is on).
inline veltra::GlobalSignal<bool> HOME_OUTGOING_VIEW{detail::initial<bool>};
// The self-notes chat shows its "System" view.
inline veltra::GlobalSignal<bool> SELF_NOTES_SYSTEM_VIEW{detail::initial<bool>};
// The notes chat "self" shows the messages its opener hands it instead of
// the own notes, and nothing is loaded or stored for it (set by the Law
// Enforcement search, cleared by opening a DM with oneself).
inline veltra::GlobalSignal<bool> SELF_NOTES_HOLD{detail::initial<bool>};
// The friend-event list and whether its load is running.
inline veltra::GlobalSignal<std::vector<FriendEvent>> FRIEND_EVENTS{
    detail::initial<std::vector<FriendEvent>>};
inline veltra::GlobalSignal<bool> FRIEND_EVENTS_LOADING{detail::initial<bool>};
// The open chat came from the Home feed: back returns to Home.
inline veltra::GlobalSignal<bool> CHAT_OPENED_FROM_HOME{detail::initial<bool>};
// Home Settings replaces the home content.
inline veltra::GlobalSignal<bool> HOME_SETTINGS_OPEN{detail::initial<bool>};

// The ban and moderation modal: whether it shows, the record it describes,
// and the account's moderation as the service last reported it.
inline veltra::GlobalSignal<bool> MODERATION_NOTICE_OPEN{detail::initial<bool>};
inline veltra::GlobalSignal<std::optional<ModerationRecord>> MODERATION_NOTICE{
    detail::initial<std::optional<ModerationRecord>>};
inline veltra::GlobalSignal<std::optional<ModerationRecord>> MODERATION_STATE{
    detail::initial<std::optional<ModerationRecord>>};

inline veltra::GlobalSignal<std::optional<GroupLockNotice>> GROUP_LOCK_NOTICE{
    detail::initial<std::optional<GroupLockNotice>>};
inline veltra::GlobalSignal<std::optional<CensorNotice>> CENSOR_NOTICE{
    detail::initial<std::optional<CensorNotice>>};
inline veltra::GlobalSignal<bool> UPLOAD_LIMIT_NOTICE_OPEN{detail::initial<bool>};
inline veltra::GlobalSignal<bool> SIGN_IN_PREPARATION_OPEN{detail::initial<bool>};
// The account was banned and signed out; the modal shows its override card.
inline veltra::GlobalSignal<std::optional<BannedAccountNotice>> BANNED_ACCOUNT_NOTICE{
    detail::initial<std::optional<BannedAccountNotice>>};

// Screen requests, turned into screen changes by the screen gates.
inline veltra::GlobalSignal<bool> SIGN_IN_SCREEN_REQUEST{detail::initial<bool>};
inline veltra::GlobalSignal<bool> ONBOARDING_REQUEST{detail::initial<bool>};
inline veltra::GlobalSignal<bool> LOBBY_AGE_UNVERIFIED{detail::initial<bool>};

inline veltra::GlobalSignal<std::optional<ReportResult>> REPORT_RESULT{
    detail::initial<std::optional<ReportResult>>};
// Why a direct message cannot be opened yet.
inline veltra::GlobalSignal<std::optional<std::string>> DM_RESOLVE_NOTICE{
    detail::initial<std::optional<std::string>>};

}  // namespace tavik::ui_flags
