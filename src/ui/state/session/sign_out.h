#pragma once
// Signing out on this device. Main thread only; never fails (a store that
// cannot be written keeps its changes in memory, flushed later).

#include <functional>

namespace tavik::session {

struct SignOutHooks {
  // Runs first, while the session still stands: ends a live call, so its
  // microphone and camera stop and the service hears of it.
  std::function<void()> before_sign_out;
};

void install_sign_out_hooks(SignOutHooks hooks);

// The before_sign_out hook alone, for a session that ends otherwise than by
// sign_out (a ban): its live call ends as at a sign-out. Nothing while none
// is installed.
void before_session_ends();

// What a sign-out does with the imported chats that are only on this device
// (archives::device_only_archive_count).
enum class DeviceOnlyArchives {
  // Set aside for the account's next sign-in on this device
  // (archive_hold.h): the user was not asked.
  Hold,
  // Removed with the rest: the Log Out dialog named them and the user
  // confirmed.
  Remove,
};

// In order: the before_sign_out hook, the device-only archives held unless
// `archives` says Remove, removes the session, any pending sign-up and the passed
// login-PIN check, stamps the sign-out
// time ("tavikaccountid_signed_out_at"), writes "Signed out." as the status
// line, raises the session epoch, forgets the cached account record, then
// wipes the account's local data: every "app." key except the device id,
// the device time-zone keys, the cached account record and the profile
// fields (the last two are already gone), the chat-export keys and the ads
// override; the active chat is reset, every global signal re-reads what is
// left, and the realtime channel closes; last, the store is written and
// rebuilt (app_client_store::scrub_store), so nothing the account's keys
// held stays in its files.
//
// Survive: the last account id, the OAuth client state and the magic-link
// attempt id, so the next sign-in can tell an account switch and finish a
// flow the browser still holds. The screen is left alone: callers navigate.
void sign_out(DeviceOnlyArchives archives = DeviceOnlyArchives::Hold);

// Removes the cached account record ("app.chat.me") and every key under
// "app.profile.fields".
void forget_me_cache();

}  // namespace tavik::session
