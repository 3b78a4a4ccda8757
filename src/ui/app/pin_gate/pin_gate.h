#pragma once
// The PIN gate in front of risky actions: a switch per action, the stored PIN
// hash, and the one pending PIN prompt that the prompt overlay shows. This
// module only files prompts; the overlay asks for the PIN and runs the
// action. Main thread only.
//
// A gated action follows one convention: its own pre-checks first; then, when
// pin_gate_applies(switch), request_pin_prompt and return; otherwise run the
// action at once. A switch that is on while no PIN is stored gates nothing.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "veltra/vdom/global_signal.h"

namespace tavik::pin_gate {

// The gate switch of an action, stored as a BoolValue under
// "app.chat.ocd_gate_" + action; absent or unreadable reads off.
bool is_ocd_gate_enabled(const std::string& action);

bool init_edit_channel_gate();
std::optional<std::string> init_pin_hash();

// The "edit_channel" switch: adding or editing channels, and turning off a
// Home feed rule.
inline veltra::GlobalSignal<bool> OCD_GATE_EDIT_CHANNEL{init_edit_channel_gate};
// The stored PIN hash (app.chat.ocd_pin_hash); none while no PIN is set.
inline veltra::GlobalSignal<std::optional<std::string>> OCD_PIN_HASH{init_pin_hash};

// Whether an action behind this switch must ask for the PIN now. Reads
// without subscribing.
bool pin_gate_applies(const veltra::GlobalSignal<bool>& gate_switch);

// An action that runs at most once: whoever takes it leaves the holder empty.
// Copies share the holder.
class TakeOnceAction {
 public:
  TakeOnceAction() = default;
  explicit TakeOnceAction(std::function<void()> action);
  // The action, once; afterwards (or for a default holder) none.
  std::optional<std::function<void()>> take() const;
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

// None by default and after the sign-out reset, which drops a waiting action
// unrun.
inline veltra::GlobalSignal<std::optional<PinPromptRequest>> PENDING_PIN_PROMPT{
    [] { return std::optional<PinPromptRequest>{}; }};

// Replaces the pending prompt; a prompt still waiting is dropped and its
// action never runs.
void request_pin_prompt(PinPromptRequest request);

}  // namespace tavik::pin_gate
