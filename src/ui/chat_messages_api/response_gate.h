#pragma once
// The response gate: a 403 whose JSON body says the account is moderated or
// banned becomes application state before the caller looks at the status.
//
//   "moderated"      -> the moderation verdict is recorded and its modal
//                       shown; the caller goes on as for any 403.
//   "account_banned" -> the session ends here, the banned notice shows and
//                       the shell is asked for the sign-in screen.
//
// Any other status, a body that is not JSON and any other "error" pass
// without a change. Main thread only.

#include <nlohmann/json_fwd.hpp>

#include "src/ui/chat_messages_api/http_exchange.h"

namespace tavik::api {

// True when the answer ended the session ("account_banned").
bool intercept_ban_response(const HttpResponse& response);

// The same decision for a 403 body the caller has parsed itself.
bool intercept_ban_body(const nlohmann::json& body);

// Ends the session locally after a ban: ends a live call as a sign-out does
// (session::before_session_ends), removes the stored session and any
// pending sign-up and the status line, writes the sign-out stamp, raises the
// session epoch and closes the realtime channel. Wipes nothing: the next
// sign-in of another account does (store_session).
void end_session_on_ban();

}  // namespace tavik::api
