#pragma once
// A sign-up that a sign-in flow landed and onboarding has not redeemed yet.
// Main thread only.

#include <optional>
#include <string_view>

#include "src/ui/local_store/proto/pending_signup.pb.h"

namespace tavik::login {

// The record under "app_pending_signup"; none when absent, unreadable, or
// when its token or its e-mail is blank.
std::optional<store::PendingSignupState> load_pending_signup();

// Erases "app_pending_signup".
void remove_pending_signup();

// Lands a sign-up: removes the signed-out stamp, writes the record (values
// as given) and raises the session epoch. The caller tells the page.
void store_pending_signup(std::string_view token, std::string_view email, std::string_view display_name_hint);

}  // namespace tavik::login
