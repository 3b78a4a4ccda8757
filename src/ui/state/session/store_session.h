#pragma once
// Making a session the current one. Main thread only; never fails (store
// writes are in memory and flushed later; a scrub that fails is logged).

#include <string_view>

#include "src/models/proto/account_session.pb.h"

namespace tavik::session {

// In order:
// 1. the previous account is the stored session's id (read past the
//    signed-out stamp), else the last account that signed in on this device
//    ("app_last_account_tavikaccountid"); a blank one counts as none;
// 2. when there is a previous account, the new one is not blank and the two
//    differ (exactly), sets the previous account's device-only archives
//    aside for it (archive_hold.h), forgets the cached account record,
//    wipes the previous account's local data and scrubs the store's files
//    (its damaged copies included), as sign-out does;
// 3. a non-blank new id becomes the last account;
// 4. removes the signed-out stamp, writes the session and `status` (the
//    status line), and raises the session epoch;
// 5. lists again the archives a sign-out set aside for a non-blank new id.
// Both ids are derived as load_account_session derives them: the stored id,
// else the access token's claim. So a session that carries its id only in
// the token still tells an account switch, also after a ban, whose sign-out
// wipes nothing. Signing in again to the same account keeps everything.
void store_session(const models::AccountSession& session, std::string_view status);

}  // namespace tavik::session
