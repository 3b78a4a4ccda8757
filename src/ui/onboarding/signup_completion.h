#pragma once
// Completing an account from the onboarding screen: redeems a pending
// sign-up at the accounts service (when there is one), stores the session,
// then fills in the account (local profile fields, user name, country,
// phone, time zone). Once the account exists, no later step stops the flow:
// their failures are ignored and the next session sync brings the screen
// back if the account still lacks something. Main thread only.

#include <cstddef>
#include <optional>
#include <string>

#include "veltra/task.h"
#include "veltra/vdom/callback.h"
#include "veltra/vdom/signal.h"

namespace tavik::onboarding {

struct SignupCompletion {
  std::optional<std::string> token;  // the pending sign-up's; none for a signed-in account
  std::string name;                  // trimmed
  std::string phone;                 // dial code and national digits, "+6581234567"
  std::string handle;                // the user-name suggestion
  // The country row the user chose by hand; none when it was the default or
  // detected.
  std::optional<std::size_t> picked_row;
};

// What the screen shows of the task.
struct CompletionSignals {
  veltra::Signal<std::optional<std::string>> error;
  veltra::Signal<bool> creating;
};

// A refusal writes its text into `error` and lowers `creating`; a spent
// token ("pending_expired") removes the pending sign-up, signs out and calls
// `on_done` without a word. Success ends with the onboarding request
// lowered and `on_done` called; `creating` stays raised, as the shell
// replaces the screen.
veltra::Task<void> complete_signup(SignupCompletion input, CompletionSignals signals,
                                   veltra::Callback<> on_done);

}  // namespace tavik::onboarding
