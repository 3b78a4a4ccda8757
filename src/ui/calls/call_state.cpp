/*
 * Converts call modes to and from their parts and picks the live call's record out of the state
 * variant.
 */
#include "src/ui/calls/call_state.h"

namespace tavik::calls {

std::string_view call_mode_word(CallMode mode) {
  switch (mode) {
    case CallMode::Voice1on1:
      return "voice_1on1";
    case CallMode::Video1on1:
      return "video_1on1";
    case CallMode::VoiceGroup:
      return "voice_group";
    case CallMode::VideoGroup:
      return "video_group";
  }
  // Reached only by a value outside the four enumerators.
  return "voice_1on1";
}

CallMode call_mode_of(bool group, bool video) {
  // Relies on the enum's bit values: group and video give 2 + 1 = 3, VideoGroup.
  return static_cast<CallMode>((group ? 2 : 0) + (video ? 1 : 0));
}

// The pointer aims into `state`, so it must not be kept past a change of that state.
const CallInfo* live_call_info(const CallState& state) {
  if (const auto* s = std::get_if<call_states::Outgoing>(&state)) return &s->info;
  if (const auto* s = std::get_if<call_states::Incoming>(&state)) return &s->info;
  if (const auto* s = std::get_if<call_states::Active>(&state)) return &s->info;
  return nullptr;
}

}  // namespace tavik::calls
