#pragma once
// The PIN gate in front of risky actions: a switch per action, the stored PIN
// hash, the run's unlocked flag and the two pending requests that the gate's
// overlays show. This module only files requests; the overlays ask and run
// the action. Main thread only.
//
// A gated action follows one convention: its own pre-checks first (a refusal
// there never reaches the gate); then run_gated(switch, title, label, action),
// which files a PIN prompt when the switch is on and a PIN is stored, and
// otherwise runs the action at once. A switch that is on while no PIN is
// stored gates nothing. The prompt never re-reads the switch.
//
// The sign-out reset re-reads every switch and the hash from the (wiped)
// store, sets APP_UNLOCKED false and drops both pending requests with their
// actions unrun.

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "veltra/vdom/global_signal.h"

namespace tavik::pin_gate {

// The 26 action keys, in the settings page's order. The store key of a switch
// is "app.chat.ocd_gate_" + key; the synced state keys the switches the same.
inline constexpr std::array<std::string_view, 26> kOcdGateKeys = {"delete_message",
                                                                  "delete_friend",
                                                                  "edit_profile",
                                                                  "change_role",
                                                                  "send_brainrot",
                                                                  "block_user",
                                                                  "transfer_ownership",
                                                                  "delete_channel",
                                                                  "edit_channel",
                                                                  "app_lock",
                                                                  "change_relationship",
                                                                  "start_call",
                                                                  "share_screen",
                                                                  "accept_friend",
                                                                  "attach_photo",
                                                                  "send_file",
                                                                  "send_audio",
                                                                  "send_voice",
                                                                  "send_gif",
                                                                  "send_location",
                                                                  "send_contact",
                                                                  "join_call",
                                                                  "send_message_self",
                                                                  "send_message_1on1",
                                                                  "send_message_group",
                                                                  "login_pin"};

// The switch stored for an action: a BoolValue, off when absent or unreadable.
bool is_ocd_gate_enabled(std::string_view action);
// Writes the switch's key only; callers set the signal themselves.
void set_ocd_gate_enabled(std::string_view action, bool on);

namespace detail {
template <std::size_t I>
bool init_gate() {
  return is_ocd_gate_enabled(kOcdGateKeys[I]);
}
}  // namespace detail

// One signal per switch, read from its key at first use.
struct OcdGateSignals {
  veltra::GlobalSignal<bool> delete_message{detail::init_gate<0>};
  veltra::GlobalSignal<bool> delete_friend{detail::init_gate<1>};
  veltra::GlobalSignal<bool> edit_profile{detail::init_gate<2>};
  veltra::GlobalSignal<bool> change_role{detail::init_gate<3>};
  veltra::GlobalSignal<bool> send_brainrot{detail::init_gate<4>};
  veltra::GlobalSignal<bool> block_user{detail::init_gate<5>};
  veltra::GlobalSignal<bool> transfer_ownership{detail::init_gate<6>};
  veltra::GlobalSignal<bool> delete_channel{detail::init_gate<7>};
  veltra::GlobalSignal<bool> edit_channel{detail::init_gate<8>};
  veltra::GlobalSignal<bool> app_lock{detail::init_gate<9>};
  veltra::GlobalSignal<bool> change_relationship{detail::init_gate<10>};
  veltra::GlobalSignal<bool> start_call{detail::init_gate<11>};
  veltra::GlobalSignal<bool> share_screen{detail::init_gate<12>};
  veltra::GlobalSignal<bool> accept_friend{detail::init_gate<13>};
  veltra::GlobalSignal<bool> attach_photo{detail::init_gate<14>};
  veltra::GlobalSignal<bool> send_file{detail::init_gate<15>};
  veltra::GlobalSignal<bool> send_audio{detail::init_gate<16>};
  veltra::GlobalSignal<bool> send_voice{detail::init_gate<17>};
  veltra::GlobalSignal<bool> send_gif{detail::init_gate<18>};
  veltra::GlobalSignal<bool> send_location{detail::init_gate<19>};
  veltra::GlobalSignal<bool> send_contact{detail::init_gate<20>};
  veltra::GlobalSignal<bool> join_call{detail::init_gate<21>};
  veltra::GlobalSignal<bool> send_message_self{detail::init_gate<22>};
  veltra::GlobalSignal<bool> send_message_1on1{detail::init_gate<23>};
  veltra::GlobalSignal<bool> send_message_group{detail::init_gate<24>};
  veltra::GlobalSignal<bool> login_pin{detail::init_gate<25>};

  // The switch of an action key; null for a key not in kOcdGateKeys.
  const veltra::GlobalSignal<bool>* by_key(std::string_view action) const;
};

inline const OcdGateSignals OCD_GATE_SIGNALS;

std::optional<std::string> init_pin_hash();
// The stored PIN hash (app.chat.ocd_pin_hash); none while no PIN is set
// (absent, unreadable or empty).
inline veltra::GlobalSignal<std::optional<std::string>> OCD_PIN_HASH{init_pin_hash};
// Writes the hash's key only; callers set OCD_PIN_HASH themselves.
void save_ocd_pin_hash(std::string_view hash);

// True once the app lock (or the server's login-PIN check) was passed in this
// run. Never stored.
inline veltra::GlobalSignal<bool> APP_UNLOCKED{[] { return false; }};

// The PIN's hash: SHA-256 of "app.tabs.lck_key.v2:" + pin (as typed), then
// 99,999 more rounds over the previous raw digest; lower-case hex. Takes a
// noticeable moment: it runs in click handlers by design.
std::string hash_pin(std::string_view pin);

// Whether a stored hash exists and equals the PIN's.
bool pin_matches(std::string_view pin);

// An action that runs at most once: whoever takes it leaves the holder empty.
// Copies share the holder; dropping every copy discards the action unrun.
class TakeOnceAction {
 public:
  TakeOnceAction() = default;
  explicit TakeOnceAction(std::function<void()> action);
  // The action, once; afterwards (or for a default holder) none.
  std::optional<std::function<void()>> take() const;
  // Takes the action and runs it if it was still there.
  void run_once() const;
  bool operator==(const TakeOnceAction&) const = default;  // the same holder

 private:
  std::shared_ptr<std::optional<std::function<void()>>> holder_;
};

struct PinPromptRequest {
  std::string title;
  std::string confirm_label;
  TakeOnceAction action;
  bool operator==(const PinPromptRequest&) const = default;
};

struct ActionConfirmOption {
  std::string label;
  TakeOnceAction action;
  bool primary = false;
  bool operator==(const ActionConfirmOption&) const = default;
};

struct ActionConfirmRequest {
  std::string title;
  std::string message;
  std::vector<ActionConfirmOption> options;
  std::optional<std::string> preview_url;
  bool operator==(const ActionConfirmRequest&) const = default;
};

inline veltra::GlobalSignal<std::optional<PinPromptRequest>> PENDING_PIN_PROMPT{
    [] { return std::optional<PinPromptRequest>{}; }};
inline veltra::GlobalSignal<std::optional<ActionConfirmRequest>> PENDING_ACTION_CONFIRM{
    [] { return std::optional<ActionConfirmRequest>{}; }};

// Whether an action behind this switch must ask for the PIN now. Reads
// without subscribing.
bool pin_gate_applies(const veltra::GlobalSignal<bool>& gate_switch);

// Replaces the pending prompt; a prompt still waiting is dropped and its
// action never runs.
void request_pin_prompt(PinPromptRequest request);
// The same for the plain choice dialog.
void request_action_confirm(ActionConfirmRequest request);

// The calling convention after the action's own pre-checks: files a prompt
// when pin_gate_applies(gate_switch) and returns true; otherwise runs the
// action at once, in this call, and returns false.
bool run_gated(const veltra::GlobalSignal<bool>& gate_switch, std::string title, std::string confirm_label,
               std::function<void()> action);

}  // namespace tavik::pin_gate
