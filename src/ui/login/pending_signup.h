#pragma once
// A sign-up that a sign-in flow landed and onboarding has not redeemed yet.
// Main thread only.

#include <optional>

#include "src/ui/local_store/proto/pending_signup.pb.h"

namespace tavik::login {

// The record under "app_pending_signup"; none when absent or unreadable.
std::optional<store::PendingSignupState> load_pending_signup();

}  // namespace tavik::login
