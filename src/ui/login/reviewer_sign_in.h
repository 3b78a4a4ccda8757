#pragma once
// The hidden reviewer entry: one of the fixed reviewer accounts signs in
// with its 9-digit PIN at the accounts service. Main thread only.

#include <optional>
#include <string>
#include <string_view>

#include "veltra/task.h"
#include "veltra/vdom/signal.h"

namespace tavik::login {

// The reviewer dialog's signals.
struct ReviewerSignals {
  veltra::Signal<std::optional<std::string>> account;  // the dialog shows while set
  veltra::Signal<std::optional<std::string>> error;
  veltra::Signal<bool> busy;
};

// The script that POSTs {pin, account, client_app: "chat"} to `review_url`
// (texts JSON-quoted).
std::string build_review_pin_script(std::string_view review_url, std::string_view pin,
                                    std::string_view account);

// What the dialog shows for a refusal's message: the three service tokens
// become sentences with the configured support address; anything else is
// shown as it is (trimmed).
std::string reviewer_error_text(std::string_view message);

// Exchanges account and PIN for a session. A session is stored and the
// dialog closes; a ban (account_banned, or an appeal token) closes the
// dialog and raises the ban wall; other refusals stay in the dialog's error
// line. `busy` is cleared at the end. A PIN that is not nine digits is
// refused with "Enter the 9-digit reviewer PIN." and nothing is sent.
veltra::Task<void> reviewer_pin_sign_in_task(std::string pin, std::string account, ReviewerSignals signals);

}  // namespace tavik::login
