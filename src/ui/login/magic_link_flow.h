#pragma once
// E-mail sign-in: mail a link, show its code, wait until the link is opened
// and land what the accounts service reports (a session, a pending sign-up,
// a ban or an expired link). Main thread only.
//
// The stored attempt id ("app_magic_attempt_id") is the cancel handle: a
// flow lands only while the key holds its own attempt, so removing the key
// (the screen's "Change email") or a resend (a newer attempt) stops an older
// flow at its next check, and an answer that arrives after that is ignored.

#include <optional>
#include <string>

#include "src/ui/login/proto/ban_precheck.pb.h"
#include "veltra/task.h"
#include "veltra/vdom/signal.h"

namespace tavik::login {

// The login screen's signals the flow writes. A write after the screen is
// gone is a harmless no-op.
struct MagicLinkSignals {
  veltra::Signal<bool> waiting;  // the link was sent; the screen waits for it
  veltra::Signal<std::string> status;
  veltra::Signal<std::optional<std::string>> error;
  veltra::Signal<std::string> code;  // the code to show beside the wait
  veltra::Signal<bool> busy;         // a send is in progress
};

// Failed polls in a row after which the flow gives up (waiting stays true;
// the user can resend).
inline constexpr int kMaxFailedPolls = 40;
// The pause after a failed poll.
inline constexpr std::int64_t kFailedPollPauseMs = 2000;
// The least time between the starts of two polls. The service holds a
// "pending" poll open; one that answers at once must not make us spin.
inline constexpr std::int64_t kMinPollSpacingMs = 1000;

// The whole flow: the ban pre-check, then run_magic_link_flow. Spawned by
// the screen's send and resend actions with the trimmed address.
veltra::Task<void> wait_and_land_magic_link_async(std::string email, MagicLinkSignals signals);

// The flow after the pre-check: `precheck` is its answer (none when it
// failed, which goes on). A banned answer raises the ban notice, empties
// status and code, clears busy and stops.
veltra::Task<void> run_magic_link_flow(std::string email, MagicLinkSignals signals,
                                       std::optional<BanPrecheckResponse> precheck);

// The attempt the newest flow waits on; none when absent.
std::optional<std::string> load_magic_attempt_id();

// The code the start answer left ("app.magic_pin"), removed as it is read
// so it is shown once; empty when absent.
std::string read_magic_pin();

}  // namespace tavik::login
