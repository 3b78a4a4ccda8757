#pragma once
// Who is signed in, as the stored session says. Main thread only.

#include <optional>
#include <string>
#include <string_view>

#include "src/models/proto/account_session.pb.h"

namespace tavik::identity {

// The stored session; none when there is none, when it does not decode, or
// while the signed-out stamp ("tavikaccountid_signed_out_at", not blank) is
// set. A blank stored id is filled from the access token's claim when it has
// one (the stored record is not rewritten); a non-blank stored id is kept
// whatever the token says.
std::optional<models::AccountSession> load_account_session();

// The session's account id as load_account_session derives it: the stored id
// when not blank after trimming, else the access token's claim, else the
// stored id as it is (blank).
std::string derived_account_id(const models::AccountSession& session);

// Whether the signed-out stamp holds a non-blank text.
bool signed_out_stamp_set();

// The session's e-mail as stored (possibly empty); empty when signed out.
std::string session_email();

// The sign-in status line ("app_auth_status") for the login screen; empty
// when none is stored or when it is the progress line of a step that never
// finished (it begins "Opening ", "Redirecting ", "Sending ", "Verifying "
// or "Finishing ").
std::string load_auth_status();

// The wall clock as Unix milliseconds in decimal.
std::string now_ms_text();

// The session's account id; none when signed out or when the id is empty.
std::optional<std::string> signed_in_account_id();

// Whether `account_id` is signed_in_account_id(); false when that is none.
// Nothing is copied: the realtime channel asks on every typing and reaction
// frame.
bool is_signed_in_account(std::string_view account_id);

// The session's account id when not blank, else the cached account record's
// ("app.chat.me", which outlives sign-out) when not blank; returned as
// stored. Names an account even when only the cached record does.
std::optional<std::string> known_account_id();

// The account the shell opens Home for: the session's account id when not
// blank, else the cached account record's, but only while no signed-out stamp
// is set. A ban ends the session and stamps it while the record survives;
// that record must not open Home on the next start.
std::optional<std::string> session_or_me_account_id();

// Whether the text names the user: "You", the own account id, or the cached
// account record's display name or user name (with or without "@"). A blank
// text never does.
bool refers_to_self(std::string_view text);

}  // namespace tavik::identity
