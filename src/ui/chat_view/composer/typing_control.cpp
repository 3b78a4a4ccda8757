/*
 * Turns composer text changes into typing and stop frames, using per-account state that holds the
 * chat being typed in and the time of the last typing frame by chat. Text passes through
 * note_composer_typing, which stops the previous chat before switching; cleared text goes to
 * stop_typing.
 */
#include "src/ui/chat_view/composer/typing_control.h"

#include <map>
#include <optional>
#include <string>

#include "src/ui/state/le_mode/le_mode.h"
#include "veltra/time.h"
#include "veltra/vdom/global_state.h"
#include "wire/frame_senders.h"

namespace tavik::chat_view {

namespace {

struct TypingState {
  std::optional<std::string> typing_in;
  // Chat id -> when its last typing frame went (monotonic ms).
  std::map<std::string, std::int64_t, std::less<>> last_frame_ms;
};

veltra::GlobalState<TypingState> TYPING_STATE;

}  // namespace

void stop_typing(std::string_view chat_id) {
  TypingState& state = *TYPING_STATE;
  if (!state.typing_in || *state.typing_in != chat_id) return;
  state.typing_in.reset();
  wire::send_typing_frame(chat_id, false);
}

void note_composer_typing(std::string_view chat_id, bool has_text) {
  // An inspector's keystrokes tell nobody anything.
  if (!typing_applies(chat_id) || le_mode::le_writes_refused()) return;
  if (!has_text) {
    stop_typing(chat_id);
    return;
  }
  TypingState& state = *TYPING_STATE;
  // Passes a copy, because stop_typing resets typing_in and a view into it would dangle before the
  // stop frame is sent.
  if (state.typing_in && *state.typing_in != chat_id) stop_typing(std::string(*state.typing_in));
  state.typing_in = std::string(chat_id);
  const std::int64_t now = veltra::monotonic_ms();
  auto last = state.last_frame_ms.find(chat_id);
  // After a frame at 0 ms, text at 2,499 ms sends nothing and text at 2,500 ms sends again.
  if (last != state.last_frame_ms.end() && now - last->second < kTypingFrameIntervalMs) return;
  if (last == state.last_frame_ms.end()) {
    state.last_frame_ms.emplace(std::string(chat_id), now);
  } else {
    last->second = now;
  }
  wire::send_typing_frame(chat_id, true);
}

bool typing_applies(std::string_view chat_id) {
  return !chat_id.empty() && chat_id != "home" && chat_id != "self";
}

}  // namespace tavik::chat_view
