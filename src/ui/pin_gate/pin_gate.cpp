/*
 * Decides whether an action runs now or waits for the PIN, and keeps the switches and the PIN hash
 * in the local store. run_gated asks pin_gate_applies, which reads the switch and OCD_PIN_HASH,
 * then either calls the action or wraps it in a TakeOnceAction and files it in PENDING_PIN_PROMPT.
 * The store functions write keys only, so a signal already read keeps its old value until it is
 * set or reset.
 */
#include "src/ui/pin_gate/pin_gate.h"

#include <openssl/sha.h>

#include <utility>

#include "src/media/sha256/sha256.h"
#include "src/ui/local_store/bool_values.h"
#include "src/ui/local_store/string_values.h"

namespace tavik::pin_gate {

namespace {
// The switches are found by this prefix plus the action key; under a changed prefix the saved ones
// would no longer be found and would read as off.
constexpr std::string_view kGatePrefix = "app.chat.ocd_gate_";
constexpr std::string_view kPinHashKey = "app.chat.ocd_pin_hash";
// The prefix and the round count are both part of what a stored hash means. Change either and a
// PIN saved earlier no longer matches, because only its hash is kept.
constexpr std::string_view kPinKeyPrefix = "app.tabs.lck_key.v2";
constexpr int kPinHashRounds = 100'000;

std::string gate_key(std::string_view action) { return std::string(kGatePrefix) + std::string(action); }
}  // namespace

bool is_ocd_gate_enabled(std::string_view action) {
  return local_store::get_bool_value(gate_key(action)).value_or(false);
}

void set_ocd_gate_enabled(std::string_view action, bool on) {
  local_store::store_put_bool(gate_key(action), on);
}

const veltra::GlobalSignal<bool>* OcdGateSignals::by_key(std::string_view action) const {
  // The order must follow kOcdGateKeys, since the index of the matching key picks the pointer:
  // "delete_friend" matches at 1 and yields all[1]. The static_assert compares only the counts, so
  // two swapped entries would still compile and answer for each other's action.
  const veltra::GlobalSignal<bool>* all[] = {&delete_message,
                                             &delete_friend,
                                             &edit_profile,
                                             &change_role,
                                             &send_brainrot,
                                             &block_user,
                                             &transfer_ownership,
                                             &delete_channel,
                                             &edit_channel,
                                             &app_lock,
                                             &change_relationship,
                                             &start_call,
                                             &share_screen,
                                             &accept_friend,
                                             &attach_photo,
                                             &send_file,
                                             &send_audio,
                                             &send_voice,
                                             &send_gif,
                                             &send_location,
                                             &send_contact,
                                             &join_call,
                                             &send_message_self,
                                             &send_message_1on1,
                                             &send_message_group,
                                             &login_pin};
  static_assert(std::size(all) == kOcdGateKeys.size());
  for (std::size_t i = 0; i < kOcdGateKeys.size(); ++i) {
    if (kOcdGateKeys[i] == action) return all[i];
  }
  return nullptr;
}

std::optional<std::string> init_pin_hash() {
  auto hash = local_store::get_string_value(kPinHashKey);
  // An empty string must not count as a PIN: hash_pin returns 64 hex digits, so no entry could
  // ever equal it, yet pin_gate_applies would see a value and ask.
  if (!hash || hash->empty()) return std::nullopt;
  return hash;
}

void save_ocd_pin_hash(std::string_view hash) { local_store::put_string_value(kPinHashKey, hash); }

std::string hash_pin(std::string_view pin) {
  std::string first(kPinKeyPrefix);
  first += ':';
  first.append(pin);
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(first.data()), first.size(), digest);
  // Later rounds hash the raw digest in place; one-shot calls keep the loop
  // free of per-round allocations.
  for (int round = 1; round < kPinHashRounds; ++round) SHA256(digest, sizeof digest, digest);
  return sha256::to_hex(digest, sizeof digest);
}

bool pin_matches(std::string_view pin) {
  const auto& stored = OCD_PIN_HASH.peek();
  // With no stored hash the && stops before hash_pin, so the answer is false and costs no hashing.
  return stored.has_value() && *stored == hash_pin(pin);
}

bool pin_gate_applies(const veltra::GlobalSignal<bool>& gate_switch) {
  return gate_switch.peek() && OCD_PIN_HASH.peek().has_value();
}

TakeOnceAction::TakeOnceAction(std::function<void()> action)
    : holder_(std::make_shared<std::optional<std::function<void()>>>(std::move(action))) {}

std::optional<std::function<void()>> TakeOnceAction::take() const {
  if (!holder_ || !*holder_) return std::nullopt;
  // Moving out of an optional leaves it engaged, so the reset is what makes the next take() find
  // nothing. The holder is already empty when the caller runs the action, so a nested run_once on
  // any copy does nothing.
  auto action = std::move(*holder_);
  holder_->reset();
  return action;
}

void TakeOnceAction::run_once() const {
  // The second test covers a holder built from an empty std::function, which would throw when
  // called.
  if (auto action = take(); action && *action) (*action)();
}

void request_pin_prompt(PinPromptRequest request) { PENDING_PIN_PROMPT.set(std::move(request)); }

void request_action_confirm(ActionConfirmRequest request) { PENDING_ACTION_CONFIRM.set(std::move(request)); }

bool run_gated(const veltra::GlobalSignal<bool>& gate_switch, std::string title, std::string confirm_label,
               std::function<void()> action) {
  if (pin_gate_applies(gate_switch)) {
    // The action moves into the request, so the pending prompt now owns it; what it captures must
    // stay valid until the prompt is answered or dropped, long after this call has returned.
    request_pin_prompt({std::move(title), std::move(confirm_label), TakeOnceAction(std::move(action))});
    return true;
  }
  action();
  return false;
}

}  // namespace tavik::pin_gate
