#pragma once
// The deletion of the own account as the settings screen holds it: the
// state SettingsView owns while it is mounted (nothing is stored; a new
// mount asks the service again), what the page's controls do, and the
// texts. The status, scheduling and cancelling run as detached tasks: leaving
// the page cancels none of them, and an answer that comes after the page went
// writes into state nobody shows. A click while one is in flight does
// nothing, and the dialog stays open while scheduling. Main thread only.

#include <cstdint>
#include <string>
#include <string_view>

#include "veltra/vdom/signal.h"

namespace tavik::account_deletion {

inline constexpr std::string_view kScheduleFailed = "Couldn't schedule deletion right now. Please try again.";
inline constexpr std::string_view kCancelled = "Deletion cancelled \u2014 your account is active.";
inline constexpr std::string_view kCancelFailed = "Couldn't cancel right now. Please try again.";

struct DeletionState {
  veltra::Signal<bool> deletion_pending;
  veltra::Signal<std::string> deletion_days_text_value;
  veltra::Signal<std::string> deletion_message;
  veltra::Signal<std::string> delete_confirm_text;
  veltra::Signal<bool> delete_modal_open;
  veltra::Signal<bool> deletion_scheduling;
  veltra::Signal<bool> deletion_cancelling;
  bool operator==(const DeletionState&) const = default;
};

// Hooks of the owning component, in this order, every render. The effect
// asks the service once per mount; only a pending answer changes anything,
// and a failure is silent.
DeletionState use_deletion_state();
void use_deletion_status(const DeletionState& state);

// The typed text, trimmed of white space, is "confirm" in any ASCII case.
bool confirm_text_matches(std::string_view typed);

// The time left until `deletion_at_ms`, whole days rounded up: "shortly"
// (none left), "in 1 day", "in N days".
std::string deletion_days_text(std::int64_t deletion_at_ms);
std::string deletion_days_text(std::int64_t deletion_at_ms, std::int64_t now_ms);

void on_delete_confirm_input(const DeletionState& s, std::string value);
void on_delete_account_click(const DeletionState& s);
void on_confirm_delete_click(const DeletionState& s);
// The dialog's "Keep my account" and its backdrop.
void on_keep_account_click(const DeletionState& s);
void on_cancel_deletion_click(const DeletionState& s);

}  // namespace tavik::account_deletion
