/*
 * Decides whether a risky action must wait for the PIN and holds it if so. The init functions load
 * the start values from local storage, while the decision itself looks only at the signals.
 */
#include "src/ui/app/pin_gate/pin_gate.h"

#include <string_view>
#include <utility>

#include "src/ui/local_store/bool_values.h"
#include "src/ui/local_store/string_values.h"

namespace tavik::pin_gate {

namespace {
constexpr std::string_view kGatePrefix = "app.chat.ocd_gate_";
constexpr std::string_view kPinHashKey = "app.chat.ocd_pin_hash";
}  // namespace

bool is_ocd_gate_enabled(const std::string& action) {
  return local_store::get_bool_value(std::string(kGatePrefix) + action).value_or(false);
}

bool init_edit_channel_gate() { return is_ocd_gate_enabled("edit_channel"); }

std::optional<std::string> init_pin_hash() {
  auto hash = local_store::get_string_value(kPinHashKey);
  // A stored empty text counts as no PIN. Passed on as a value, it would make has_value() true and
  // the gate would apply with no PIN set.
  if (!hash || hash->empty()) return std::nullopt;
  return hash;
}

bool pin_gate_applies(const veltra::GlobalSignal<bool>& gate_switch) {
  return gate_switch.peek() && OCD_PIN_HASH.peek().has_value();
}

TakeOnceAction::TakeOnceAction(std::function<void()> action)
    : holder_(std::make_shared<std::optional<std::function<void()>>>(std::move(action))) {}

std::optional<std::function<void()>> TakeOnceAction::take() const {
  // Two ways to have nothing: a default-made object has no holder at all, and a used one has a
  // holder whose content was taken.
  if (!holder_ || !*holder_) return std::nullopt;
  auto action = std::move(*holder_);
  // Moving the function out leaves the optional engaged. Without the reset, a second take, also
  // through a copy, would return a moved-from function instead of none.
  holder_->reset();
  return action;
}

void request_pin_prompt(PinPromptRequest request) { PENDING_PIN_PROMPT.set(std::move(request)); }

}  // namespace tavik::pin_gate
