// The own controls during a call: muting the microphone, and switching
// between microphone and camera.

#include "src/ui/call_runtime/engine/call_flow_parts.h"
#include "src/ui/call_runtime/engine/call_flows.h"
#include "src/ui/call_runtime/engine/call_signalling.h"
#include "src/ui/calls/call_notice.h"

namespace tavik::call_engine {

using calls::CALL_RUNTIME;
using calls::LocalMedia;

void set_call_muted(bool muted) {
  calls::CALL_MUTED.set(muted);
  const auto& active = CALL_RUNTIME->active_peer;
  const PeerScript peer = *ACTIVE_PEER_SCRIPT;
  if (const auto room = current_room_id()) {
    send_room_signal(*room, "mute_state", {{"muted", muted}});
    // A relay call joins without a microphone: the first unmute captures it.
    if (!muted && active && peer && calls::CALL_LOCAL_MEDIA.peek() == LocalMedia::None) {
      calls::CALL_LOCAL_MEDIA.set(LocalMedia::Microphone);
      send_call_command(*peer, {{"cmd", "getUserMedia"}, {"audio", true}, {"video", false}});
    }
  }
  if (active && peer) send_track_enabled(peer, active->call_id, "audio", microphone_sends());
}

void switch_call_media(LocalMedia target) {
  const LocalMedia now = calls::CALL_LOCAL_MEDIA.peek();
  if (target == now) return;
  const bool wants_video = target == LocalMedia::Camera || target == LocalMedia::Screen;
  const auto* live = calls::live_call_info(calls::CALL_STATE.peek());
  if (wants_video && (live == nullptr || !calls::is_video_mode(live->mode))) {
    calls::CALL_MEDIA_NOTICE.set(std::string(kVoiceCallNoVideo));
    return;
  }
  // A group call's room takes no switch; a 1:1 call that moved to the relay
  // carried its tracks along and turns them on and off as before.
  if (current_room_id() && live_call_is_group()) {
    calls::CALL_MEDIA_NOTICE.set(std::string(kRelayNoSwitch));
    return;
  }
  const auto& active = CALL_RUNTIME->active_peer;
  const PeerScript peer = *ACTIVE_PEER_SCRIPT;
  // The capture holds the microphone and the camera it obtained: no screen,
  // and no camera the device did not give.
  if (target == LocalMedia::Screen) {
    calls::CALL_MEDIA_NOTICE.set(std::string(kNoActiveCall));
    return;
  }
  // The device has no camera: the same notice as at the call's start, not
  // one about screen sharing.
  if (target == LocalMedia::Camera && active && !CALL_RUNTIME->camera_captured) {
    calls::CALL_NOTICE.set(std::string(microphone_sends() ? kNoCamera : kNoDevices));
    return;
  }
  const bool microphone_before = microphone_sends();
  const bool camera_before = camera_sends();
  calls::CALL_LOCAL_MEDIA.set(target);
  set_own_camera_off(!camera_sends());
  if (!active || !peer) return;
  if (microphone_sends() != microphone_before)
    send_track_enabled(peer, active->call_id, "audio", microphone_sends());
  if (camera_sends() != camera_before && CALL_RUNTIME->camera_captured)
    send_track_enabled(peer, active->call_id, "video", camera_sends());
}

}  // namespace tavik::call_engine
