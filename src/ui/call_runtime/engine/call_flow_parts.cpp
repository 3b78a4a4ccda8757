/*
 * Keeps the live call's runtime record, tiles and view flags in step with its peer and with what
 * the user's devices deliver. State lives in CALL_RUNTIME and the calls globals.
 * apply_obtained_media writes camera_captured and store_active_peer reads it, so a capture's
 * result has to be applied before its peer is stored. Tile edits work on a copy and publish it
 * only on a real change.
 */
#include "src/ui/call_runtime/engine/call_flow_parts.h"

#include <algorithm>
#include <utility>

#include "src/ui/call_runtime/engine/call_flows.h"
#include "src/ui/calls/call_notice.h"
#include "src/ui/profile/own_profile.h"
#include "src/ui/state/identity/identity.h"
#include "src/ui/state/inbound_dm_records/dm_peer_account.h"
#include "veltra/time.h"

namespace tavik::call_engine {

using calls::CALL_RUNTIME;
using calls::CallInfo;
using calls::CallParticipant;
using calls::LocalMedia;

std::int64_t now_ms() { return veltra::wall_clock_unix_ms(); }

bool still_current(const std::string& call_id) { return current_call_id() == call_id; }

void close_peer(const PeerScript& peer, const std::string& call_id) {
  // A null peer is skipped, so a flow can call this on a path where none was opened.
  if (peer) send_sequenced_command(peer, call_id, {{"cmd", "close"}}, "close", true);
}

bool microphone_sends() {
  // Any choice but None carries the microphone, so it also sends during Camera and Screen.
  return !calls::CALL_MUTED.peek() && calls::CALL_LOCAL_MEDIA.peek() != LocalMedia::None;
}
bool camera_sends() {
  const LocalMedia media = calls::CALL_LOCAL_MEDIA.peek();
  return media == LocalMedia::Camera || media == LocalMedia::Screen;
}

void send_track_enabled(const PeerScript& peer, const std::string& call_id, const char* kind, bool on) {
  send_sequenced_command(peer, call_id, {{"cmd", "setTrackEnabled"}, {"kind", kind}, {"enabled", on}},
                         "setTrackEnabled", false);
}

void store_active_peer(const PeerScript& peer, calls::ActiveNativePeer record) {
  // Comes first because the assignments below overwrite the previous peer's record and script.
  close_stale_active_native_peer();
  // Copied out before the record is moved from; the pump and the track commands below still need
  // its call id and relay flag.
  const PeerContext context{record.call_id, record.address, record.relay};
  CALL_RUNTIME->active_peer = std::move(record);
  // The new peer starts as neither connected nor flowing. media_ever_flowed is left alone, so the
  // call still remembers media from an earlier peer.
  CALL_RUNTIME->media_flowing = false;
  CALL_RUNTIME->connection_up = false;
  CALL_RUNTIME->peer_opened_at_ms = veltra::wall_clock_unix_ms();
  *ACTIVE_PEER_SCRIPT = peer;
  start_call_event_pump(peer, context);
  // A fresh capture sends both tracks: a direct call muted, or its camera
  // turned off, before its peer existed starts as its buttons show.
  if (context.relay) return;
  if (!microphone_sends()) send_track_enabled(peer, context.call_id, "audio", false);
  // The video command goes out only if a camera was captured; otherwise there is no camera track
  // to turn off.
  if (CALL_RUNTIME->camera_captured && !camera_sends())
    send_track_enabled(peer, context.call_id, "video", false);
}

CallParticipant own_tile(std::uint32_t slot, bool camera_off) {
  CallParticipant tile;
  tile.account_id = identity::session_or_me_account_id().value_or(std::string());
  tile.display_name = profile::display_name_or_you();
  tile.element_id = "app-local-video";
  tile.avatar_url = profile::OWN_AVATAR_URL.peek();
  tile.slot = slot;
  tile.is_self = true;
  tile.camera_off = camera_off;
  return tile;
}

CallParticipant peer_tile(const CallInfo& info, std::uint32_t slot) {
  CallParticipant tile;
  // The tile names the peer's handle beside the name, as every other tile does.
  tile.account_id = inbound_dm_records::dm_peer_account_id(info.channel_id).value_or(std::string());
  tile.display_name = peer_label(info.channel_id, info.title);
  tile.element_id = "app-remote-video";
  tile.avatar_url = dm_peer_avatar_url(info.channel_id);
  tile.slot = slot;
  tile.camera_off = true;
  return tile;
}

void set_own_camera_off(bool off) {
  auto tiles = calls::CALL_PARTICIPANTS.peek();
  bool changed = false;
  for (auto& tile : tiles) {
    // Other participants' tiles are never touched, and an equal value does not count as a change.
    if (tile.is_self && tile.camera_off != off) {
      tile.camera_off = off;
      changed = true;
    }
  }
  if (changed) calls::CALL_PARTICIPANTS.set(std::move(tiles));
}

void clear_speaking() {
  auto tiles = calls::CALL_PARTICIPANTS.peek();
  // With nobody speaking, the state is not set again.
  if (std::ranges::none_of(tiles, &CallParticipant::speaking)) return;
  for (auto& tile : tiles) tile.speaking = false;
  calls::CALL_PARTICIPANTS.set(std::move(tiles));
}

void apply_obtained_media(const AcquiredMedia& media, bool want_audio, bool want_video) {
  CALL_RUNTIME->camera_captured = media.video && want_video;
  // The own tile is uncovered only when video was obtained and the current choice is Camera or
  // Screen; captured video under Microphone stays covered.
  set_own_camera_off(!media.video || !camera_sends());
  // A Camera choice without video falls back to what is left: audio alone makes it Microphone,
  // nothing makes it None. A Screen choice is kept unless audio is missing too.
  if (!media.video && calls::CALL_LOCAL_MEDIA.peek() == LocalMedia::Camera)
    calls::CALL_LOCAL_MEDIA.set(media.audio ? LocalMedia::Microphone : LocalMedia::None);
  if (!media.audio && !media.video) calls::CALL_LOCAL_MEDIA.set(LocalMedia::None);
  // What is missing, when the other of the two still goes out.
  const bool no_microphone = want_audio && !media.audio;
  // Updated only when audio was asked for, so a video-only request keeps the earlier answer.
  if (want_audio) calls::CALL_NO_MICROPHONE.set(no_microphone);
  const bool no_camera = want_video && !media.video;
  // Wanting both and getting only audio tells of the camera. Wanting only audio and getting
  // nothing falls through to the no-devices notice, since no other device goes out.
  if (no_microphone && media.video)
    calls::CALL_NOTICE.set(std::string(kNoMicrophone));
  else if (no_camera && media.audio)
    calls::CALL_NOTICE.set(std::string(kNoCamera));
  else if (no_microphone || no_camera)
    calls::CALL_NOTICE.set(std::string(kNoDevices));
}

void reset_screen_share() {
  if (calls::CALL_LOCAL_MEDIA.peek() == LocalMedia::Screen) calls::CALL_LOCAL_MEDIA.set(LocalMedia::None);
}

void clear_view_flags() {
  calls::CALL_QUALITY.set(0);
  calls::CALL_RECONNECTING.set(false);
  calls::CALL_CONNECTING.set(false);
}

// Goes further than the reset in store_active_peer: it also clears media_ever_flowed and the three
// time marks, so nothing of the earlier media carries over.
void forget_media_flow() {
  CALL_RUNTIME->media_flowing = false;
  CALL_RUNTIME->media_ever_flowed = false;
  CALL_RUNTIME->connection_up = false;
  CALL_RUNTIME->reported_at_ms = 0;
  CALL_RUNTIME->stopped_at_ms = 0;
  CALL_RUNTIME->media_lost_at_ms = 0;
}

}  // namespace tavik::call_engine
