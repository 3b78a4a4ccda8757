/*
 * Decodes one inbound frame and hands it to the code for the arm it carries. Undecodable bytes and
 * frames with no arm end in a warning; the rest go through one switch, where small arms are
 * checked and applied on the spot and larger ones are passed on. Nothing is returned, so results
 * show only in the state and the outbound frames the handlers touch. The decoded frame lives until
 * the switch returns, so a handler that keeps data for later has to copy or take it.
 */
#include "src/ui/call_runtime/dispatch_wire_frame.h"

#include <string>
#include <utility>

#include "src/ui/call_runtime/frame_arms.h"
#include "src/ui/call_runtime/moderation_verdict.h"
#include "src/ui/call_runtime/realtime_log.h"
#include "src/ui/calls/inbound_call_frames.h"
#include "src/ui/chat_messages_api/account/profile_cache.h"
#include "src/ui/read_state_api/peer_read_highwaters.h"
#include "src/ui/state/group_events/group_event.h"
#include "src/ui/state/group_events/group_previews.h"
#include "src/ui/state/group_events/group_refreshes.h"
#include "src/ui/state/home_notifications/live_home_events.h"
#include "src/ui/state/user_content/pinned_by_channel.h"
#include "src/ui/state/user_state_sync/user_state_hydrate.h"
#include "wire/frame_senders.h"
#include "wire/wire_frame_codec.h"

namespace tavik::call_runtime {

namespace {

using Arm = wire::WireFrame::FrameCase;

// One template serves the different group messages; the overload of group_event_of picked by the
// field type turns each into the common event.
template <typename Fields>
void hand_group_event(const Fields& fields) {
  group_events::handle_group_event(group_events::group_event_of(fields));
}

void apply_home_event(const wire::HomeEvent& event) {
  // No field is checked here; repeats of an event id are dropped where the event lands.
  home_notifications::push_live_home_event({.id = event.event_id(),
                                            .kind = event.event_kind(),
                                            .body = event.body(),
                                            .actor_id = event.actor_id(),
                                            .event_ts_ms = event.event_ts_ms()});
}

void apply_kicked(const wire::KickedFromGroup& kicked) {
  // An empty id names no group, so no frame is sent and no local state is dropped.
  if (kicked.group_id().empty()) return;
  wire::send_unsubscribe_groups({kicked.group_id()});
  group_events::forget_group_locally(kicked.group_id());
}

void apply_authorization_change(const wire::GroupPreviewAuthorizationChanged& change) {
  // An unset epoch reads as 0 in protobuf, so requiring at least 1 also drops frames without one.
  // The epoch is raised before the subscription asks for a sync, so the answer meets the new
  // epoch.
  if (change.group_id().empty() || change.authorization_epoch() < 1) return;
  group_events::raise_group_authorization_epoch(change.group_id(), change.authorization_epoch());
  wire::send_subscribe_groups({change.group_id()}, true);
}

// The frame is the dispatcher's own: an arm may take its texts.
void route(wire::WireFrame& frame) {
  // There is no default label, which keeps a new arm visible to compilers that warn about
  // enumerators a switch leaves out. Arms to be ignored therefore have to be named at the end.
  switch (frame.frame_case()) {
    case Arm::kMessage:
      // The mutable access lets the message arm move strings out; nothing reads the frame after
      // it.
      return detail::apply_message(*frame.mutable_message());
    case Arm::kFriendshipEvent:
      return detail::apply_friendship_event(frame.friendship_event());
    case Arm::kFriendshipTagsChanged:
      return detail::apply_friend_tags_changed(frame.friendship_tags_changed());
    case Arm::kHomeEvent:
      return apply_home_event(frame.home_event());
    case Arm::kFriendRequest:
      return detail::apply_friend_request(frame.friend_request());
    case Arm::kAccountChanged:
      return api::invalidate_profile_cache(frame.account_changed().tavikaccountid());
    case Arm::kReactionChanged:
      return detail::apply_reaction(frame.reaction_changed());
    case Arm::kDeleteMessage:
      return detail::apply_delete(frame.delete_message());
    case Arm::kKickedFromGroup:
      return apply_kicked(frame.kicked_from_group());
    case Arm::kAccountBanned:
      return detail::apply_account_banned(frame.account_banned());
    case Arm::kGroupConfigChange:
      return hand_group_event(frame.group_config_change());
    case Arm::kCallRoster:
      return calls::handle_call_roster(frame.call_roster());
    case Arm::kGroupChanged:
      return hand_group_event(frame.group_changed());
    case Arm::kMemberJoined:
      return hand_group_event(frame.member_joined());
    case Arm::kMemberRemoved:
      return hand_group_event(frame.member_removed());
    case Arm::kChannelAccessChange:
      return hand_group_event(frame.channel_access_change());
    case Arm::kChannelChange:
      return hand_group_event(frame.channel_change());
    case Arm::kGroupRoleDefinitionChange:
      return hand_group_event(frame.group_role_definition_change());
    case Arm::kRoleChange:
      return hand_group_event(frame.role_change());
    case Arm::kUserStateChanged:
      // The frame acts as a bare signal: none of its fields are read here.
      return user_state_sync::user_state_sync_effect();
    case Arm::kDmReadHighwater: {
      const auto& mark = frame.dm_read_highwater();
      // An unset id reads as 0, so the lower bound drops marks without one as well as negative
      // ids; a mark without a chat has no entry to go under.
      if (mark.through_message_id() >= 1 && !mark.channel_id().empty()) {
        api::merge_peer_read_highwaters(mark.channel_id(), mark.through_message_id());
      }
      return;
    }
    case Arm::kPinUpdate: {
      const auto& pin = frame.pin_update();
      if (pin.msg_id() >= 1 && !pin.channel_id().empty())
        user_content::set_pin_override(pin.channel_id(), pin.msg_id(), pin.pinned());
      return;
    }
    case Arm::kCallFrame:
      return calls::handle_call_frame(frame.call_frame());
    case Arm::kCallSignalFrame:
      return calls::handle_call_signal_frame(frame.call_signal_frame());
    case Arm::kReady:
      return detail::apply_ready(frame.ready());
    case Arm::kTyping:
      return detail::apply_typing(frame.typing());
    case Arm::kCallEnded:
      return detail::apply_call_ended(frame.call_ended());
    case Arm::kModerationVerdict:
      return apply_moderation_verdict(&frame.moderation_verdict(), "push");
    case Arm::kMessageCensorChanged:
      return detail::apply_censor_change(frame.message_censor_changed());
    case Arm::kGroupLockChanged:
      return detail::apply_lock_change(frame.group_lock_changed());
    case Arm::kGroupChannelPreviewChanged:
      return group_events::apply_group_channel_preview_changed(frame.group_channel_preview_changed());
    case Arm::kGroupPreviewSnapshotSync:
      return group_events::merge_group_preview_snapshots(frame.group_preview_snapshot_sync().snapshots());
    case Arm::kGroupPreviewAuthorizationChanged:
      return apply_authorization_change(frame.group_preview_authorization_changed());
    // Empty keep-alives, frames only the client sends, and arms this client
    // does not use.
    case Arm::kPing:
    case Arm::kPong:
    case Arm::kKeepAlive:
    case Arm::kSubscribe:
    case Arm::kUnsubscribe:
    case Arm::kSubscribeBatch:
    case Arm::kSubscribeEvents:
    case Arm::kUnsubscribeEvents:
    case Arm::kRetract:
    case Arm::kReplayDone:
    case Arm::kEventFrame:
    case Arm::kBrainrotGift:
    case Arm::kEncryptionChange:
    case Arm::kMemberArchived:
    case Arm::kMediaSwap:
    case Arm::kSubscribeGroups:
    case Arm::kUnsubscribeGroups:
    case Arm::FRAME_NOT_SET:
      return;
  }
}

}  // namespace

void dispatch_wire_frame(std::string_view bytes) {
  auto frame = wire::decode_wire_frame(bytes);
  // Malformed bytes end here. Empty input does not: protobuf reads it as a valid message with no
  // field set, and the next check catches it.
  if (!frame) {
    realtime_log()->warn("wt: inbound frame failed protobuf decode — dropping");
    return;
  }
  if (frame->frame_case() == wire::WireFrame::FRAME_NOT_SET) {
    realtime_log()->warn("wt: inbound WireFrame had no oneof set — dropping");
    return;
  }
  // Asked first: the call itself costs a tenth of a typing frame.
  if (const auto& log = realtime_log(); log->should_log(spdlog::level::debug))
    log->debug("wt: inbound frame arm {} ({} bytes)", static_cast<int>(frame->frame_case()), bytes.size());
  // Comes last, as a handler may empty the frame's strings.
  route(*frame);
}

}  // namespace tavik::call_runtime
