/*
 * Runs the call flows against fake media peers, a virtual clock and a local test service, and
 * checks the state, the commands a peer received, the frames sent and the requests made. The
 * fixture connects the inbound frame handlers to the engine, so signals enter by the same path as
 * in the app. play_engine queues the events a working peer would send, and tests replace it to
 * make devices fail or an event come late. Frames and signals are global, so tests drain
 * sent_frames after the steps they do not check, and TearDown resets the rest.
 */
#include "src/ui/call_runtime/engine/call_flows.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "client_store/store_map.h"
#include "src/ui/call_runtime/engine/call_script_driver.h"
#include "src/ui/call_runtime/engine/call_signalling.h"
#include "src/ui/call_runtime/engine/call_watch.h"
#include "src/ui/calls/call_log/append_call_log.h"
#include "src/ui/calls/call_notice.h"
#include "src/ui/calls/call_registries.h"
#include "src/ui/calls/call_roster.h"
#include "src/ui/calls/inbound_call_frames.h"
#include "src/ui/calls/start_call.h"
#include "src/ui/calls_api/call_requests.h"
#include "src/ui/chat_list/group_channels_cache/group_channels_cache.h"
#include "src/ui/chat_local/chat_cache.h"
#include "src/ui/chat_messages_api/dm_routes/dm_genesis.h"
#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"
#include "src/ui/groups_api/group_lists.h"
#include "src/ui/local_store/store_keys.h"
#include "src/ui/pin_gate/pin_gate.h"
#include "src/ui/state/dm_genesis/channel_locks.h"
#include "src/ui/state/inbound_dm_records/received_dm_channels.h"
#include "src/ui/state/ui_flags/dm_resolve_texts.h"
#include "src/ui/state/ui_flags/ui_flags.h"
#include "veltra/logging.h"
#include "veltra/spawn.h"
#include "veltra/testing/fake_call_media.h"
#include "veltra/testing/fake_document.h"
#include "veltra/testing/log_capture.h"
#include "veltra/testing/virtual_clock.h"
#include "veltra/time.h"
#include "veltra/vdom/document.h"
#include "veltra/vdom/global_signal.h"
#include "wire/outbound_frames.h"
#include "wire/wire_frame_codec.h"

namespace tavik::call_engine {
namespace {

using calls::CALL_RUNTIME;
using calls::CALL_STATE;
using calls::CallMode;
using calls::CallOutcome;
using calls::LocalMedia;
using nlohmann::json;
using veltra::testing::FakeScript;
namespace states = calls::call_states;

// The id holds both members. The user under test is tavikaccountid7, which makes tavikaccountid1
// the other party.
constexpr const char* kDm = "app-dm:tavikaccountid1-tavikaccountid7";
constexpr const char* kPeer = "tavikaccountid1";
// No group record is cached for this id, and the permission check lets it through. The test of
// loading permissions uses a cached group instead.
constexpr const char* kGroup = "g1:c1";
// The "m=video" section is what makes the offer ring as a video call.
constexpr const char* kVideoOffer = "v=0\r\nm=audio 9 UDP\r\nm=video 9 UDP\r\n";

// The engine's part for a peer that works: each kind's events are queued as
// it opens, in the order the flows wait for them.
void play_engine(FakeScript& peer) {
  const std::string& kind = peer.source();
  // An "sfu" peer starts without a capture, so a media_ready would answer nothing. The "p2p" and
  // "sfufallback" peers wait for one before their offer.
  if (kind != "sfu") peer.page_send({{"t", "media_ready"}, {"audio", true}, {"video", true}});
  // A "p2p" peer may belong to the caller or to the callee, so both descriptions are queued and
  // the flow waits for the one it names.
  if (kind == "p2p") peer.page_send({{"t", "local_answer"}, {"sdp", "answer-sdp"}});
  // The kind goes into the text, so a test can tell which peer made an offer, as in
  // "p2p-offer-sdp".
  peer.page_send({{"t", "local_offer"}, {"sdp", kind + "-offer-sdp"}});
}

// The names in the order of sending. A message without "cmd" shows as an empty string and so still
// breaks an exact comparison.
std::vector<std::string> commands(const FakeScript& peer) {
  std::vector<std::string> out;
  for (const auto& sent : peer.received()) out.push_back(sent.value("cmd", std::string()));
  return out;
}

// Compares whole commands, so an extra or missing field counts as no match. Only "seq" is taken
// out, because its number depends on what was sent before.
bool sent_command(const FakeScript& peer, const json& wanted) {
  for (const auto& sent : peer.received()) {
    json without_seq = sent;
    without_seq.erase("seq");
    if (without_seq == wanted) return true;
  }
  return false;
}

// The frames queued on the realtime channel since the last call.
std::vector<wire::WireFrame> sent_frames() {
  // Taking the frames empties the queue, so a bare call of this function serves to discard what
  // earlier steps sent.
  std::vector<wire::WireFrame> out;
  for (const auto& framed : wire::take_outbound_frames()) {
    // The first four bytes are framing that precedes the encoded message.
    auto frame = wire::decode_wire_frame(std::string_view(framed).substr(4));
    // A frame that cannot be decoded fails the test but does not stop it, so the remaining frames
    // are still listed.
    EXPECT_TRUE(frame);
    if (frame) out.push_back(*frame);
  }
  return out;
}

// Reduces frames to numbers that can be compared as a list. Room frames get 100 added because the
// two messages number their kinds separately and could otherwise coincide.
std::vector<int> signal_kinds(const std::vector<wire::WireFrame>& frames) {
  std::vector<int> out;
  for (const auto& frame : frames)
    out.push_back(frame.has_call_signal_frame() ? static_cast<int>(frame.call_signal_frame().kind_case())
                                                : 100 + static_cast<int>(frame.call_frame().kind_case()));
  return out;
}

// A chat message with a fixed id, enough for one line in the cache.
wire::ChatMessage line_message(std::string body) {
  wire::ChatMessage message;
  message.set_text(std::move(body));
  message.set_server_message_id(1);
  return message;
}

constexpr int kOffer = wire::CallSignalFrame::kCallSignalSdpOffer;
constexpr int kAnswer = wire::CallSignalFrame::kCallSignalSdpAnswer;
constexpr int kHangup = wire::CallSignalFrame::kCallHangup;
constexpr int kDecline = wire::CallSignalFrame::kCallDecline;
constexpr int kFallback = wire::CallSignalFrame::kCallFallbackSfu;
constexpr int kIce = wire::CallSignalFrame::kIceCandidate;
// The 100 matches the offset in signal_kinds; change both together.
constexpr int kRoomOffer = 100 + wire::CallFrame::kCallSdpOffer;
constexpr int kRoomLeave = 100 + wire::CallFrame::kCallLeave;
constexpr int kRoomMute = 100 + wire::CallFrame::kCallMuteState;

// A direct call's signal as the service relays it, `from` stamped (by
// default the DM's other member; empty: not stamped).
wire::CallSignalFrame signal_of(const char* word, const std::string& call_id,
                                const json& payload = json::object(), const std::string& from = kPeer) {
  // Encoded by the engine's own function, so the tests follow its wire form. The result is
  // dereferenced unchecked: the word must be one that the encoder knows.
  auto frame = call_signal_wire_frame(call_id, kDm, word, payload)->call_signal_frame();
  if (from.empty()) return frame;
  // Every kind carries `from`: set it on whichever the frame holds.
  auto* kind = frame.GetReflection()->MutableMessage(
      &frame, frame.GetDescriptor()->FindFieldByNumber(static_cast<int>(frame.kind_case())));
  // Set through reflection by field name, which spares a branch for each kind of signal.
  kind->GetReflection()->SetString(kind, kind->GetDescriptor()->FindFieldByName("from"), from);
  return frame;
}

// Holds the fake clock, the fake media and the hooks that tie the call registries to the engine.
// Its helpers bring a call to a given state, so that a test starts from there.
class CallFlows : public api::StandInTest {
 protected:
  void SetUp() override {
    api::StandInTest::SetUp();
    // Clears the calls that the test service recorded, since ends() counts from zero in each test.
    stand_in().put_state("calls", {{"reset", true}});
    // Frames left in the global queue would otherwise show up in this test's first sent_frames.
    wire::take_outbound_frames();
    // The log asks for an end request through this hook; it is sent to the test service, where
    // ends() reads it.
    calls::install_call_log_hooks(
        {.spawn_call_end = [](std::string call_id, std::string reason, std::optional<std::uint64_t> seconds) {
          veltra::spawn_detached(calls_api::post_call_end(std::move(call_id), std::move(reason), seconds));
        }});
    // The tests hand frames to the handlers in calls, and these hooks carry them on to the engine.
    // start_call stays null because the tests call the flows themselves.
    calls::install_call_engine_hooks({.start_call = nullptr,
                                      .on_call_roster = call_engine::handle_call_roster,
                                      .on_call_frame = call_engine::handle_room_frame,
                                      .on_call_signal_frame = call_engine::handle_call_signal_frame,
                                      .on_realtime_reopened = call_engine::rejoin_relay_room});
    // The default for peers that work; a test that needs another course sets its own.
    media_.on_open(play_engine);
  }
  void TearDown() override {
    hang_up_call();  // a live call's clock would tick on
    // Dropping the peers lets flows that still wait for an event finish before the fixture goes.
    for (const auto& peer : media_.peers()) peer->page_drop();
    // Sixty seconds on, pending timers of the calls come due and run while their objects still
    // exist.
    clock_.advance(60'000);
    veltra::testing::run_until_idle();
    api::StandInTest::TearDown();
    // Empty hooks, so nothing reaches the engine between tests.
    calls::install_call_log_hooks({});
    calls::install_call_engine_hooks({});
    wire::take_outbound_frames();
    // Comes last, because the steps above still read and write these signals.
    veltra::reset_all_global_signals();
  }

  // Runs a flow to its end (requests go to the stand-in).
  static void flow(veltra::Task<void> task) { run(std::move(task)); }

  // A placed 1:1 call, Outgoing with its peer stored.
  std::string place_direct(bool video = false) {
    // The flow returns once the offer has been sent, so the call is Outgoing with a stored peer
    // and no answer yet.
    flow(place_call(kDm, "Nina", false, video));
    const auto id = current_call_id();
    EXPECT_TRUE(id);
    // An empty id keeps the test running after the failed expectation above.
    return id.value_or("");
  }
  std::string place_active() {
    const std::string id = place_direct();
    // Applies the answer directly and so passes by the check of the sender, which other tests
    // cover.
    flow(apply_call_answer(id, "peer-answer"));
    EXPECT_TRUE(std::holds_alternative<states::Active>(CALL_STATE.peek()));
    // Discards the offer, so the caller sees only what it causes itself.
    sent_frames();
    return id;
  }
  // Media stopped just now over a connection up and no report follows: the
  // call goes on quietly for 9 s, then reads "Reconnecting…", and is still
  // there 14 s after the stop.
  void expect_reconnecting_without_reports() {
    clock_.advance(8'000);
    EXPECT_FALSE(calls::CALL_RECONNECTING.peek());
    clock_.advance(1'000);
    EXPECT_TRUE(calls::CALL_RECONNECTING.peek()) << "no report within a report's period";
    // This brings the total to 8 + 1 + 5 = 14 s. The caller adds the last second and checks the
    // loss at 15.
    clock_.advance(5'000);
    EXPECT_TRUE(std::holds_alternative<states::Active>(CALL_STATE.peek()));
  }
  // An offer as the service relays it, `from` stamped (by default the DM's
  // other member).
  void ring(const std::string& id, const std::string& sdp = "v=0\r\nm=audio 9\r\n",
            const std::string& from = kPeer, const std::string& channel = kDm) {
    auto offer = call_signal_wire_frame(id, channel, "sdp_offer", {{"sdp", sdp}})->call_signal_frame();
    // The encoder leaves out the sender, which the service would add; an empty string stands for
    // an offer without one.
    offer.mutable_call_signal_sdp_offer()->set_from(from);
    calls::handle_call_signal_frame(offer);
    // The handler starts a task for the offer, so the ring shows only after the loop has run.
    veltra::testing::run_until_idle();
  }
  // The end requests as the service received them, oldest first.
  static std::vector<json> ends() { return stand_in().get_state("calls").at("ends"); }
  // Counts requests that arrived, including those answered with an injected fault.
  static std::size_t requests(const char* path) { return stand_in().requests("chat_api", path).size(); }
  // Points into the current tile list, so read it again after a step that may replace the tiles.
  static const calls::CallParticipant* own_tile() {
    for (const auto& tile : calls::CALL_PARTICIPANTS.peek())
      if (tile.is_self) return &tile;
    return nullptr;
  }

  // Time stands still until a test advances it, which makes the limits testable to the second.
  veltra::testing::VirtualClock clock_;
  veltra::testing::FakeCallMedia media_;
  // Declared after media_, which it refers to, so it is destroyed first.
  veltra::CallMediaInstallation installed_{media_};
};

// Follows one video call from the start to its end, and sends signals of another call id at two
// points to show that they have no effect.
TEST_F(CallFlows, PlacedCallRingsConnectsAndHangsUp) {
  const std::string id = place_direct(true);
  // The room id is empty because the service chose a direct connection.
  ASSERT_EQ(CALL_STATE.peek(),
            calls::CallState(states::Outgoing{{id, kDm, "Nina", "", CallMode::Video1on1}}));
  ASSERT_EQ(media_.peers().size(), 1u);
  EXPECT_EQ(media_.configs()[0].kind, "p2p");
  // Exactly two commands: the capture comes before the offer, and nothing is set on the peer until
  // an answer arrives.
  EXPECT_EQ(commands(*media_.last()), (std::vector<std::string>{"getUserMedia", "createOffer"}));
  EXPECT_EQ(calls::CALL_LOCAL_MEDIA.peek(), LocalMedia::Camera);
  const auto& tiles = calls::CALL_PARTICIPANTS.peek();
  ASSERT_EQ(tiles.size(), 2u);
  EXPECT_EQ(tiles[0].element_id, "app-local-video");
  EXPECT_EQ(tiles[0].account_id, "tavikaccountid7");
  EXPECT_FALSE(tiles[0].camera_off) << "the camera was obtained";
  EXPECT_EQ(tiles[1].element_id, "app-remote-video");
  EXPECT_EQ(tiles[1].display_name, "Nina") << "no genesis record or list row: the title";
  EXPECT_EQ(tiles[1].account_id, kPeer) << "the tile names the peer's handle";
  auto frames = sent_frames();
  // The "p2p" peer also had a local_answer queued, yet only the offer is sent.
  ASSERT_EQ(signal_kinds(frames), (std::vector<int>{kOffer}));
  EXPECT_EQ(frames[0].call_signal_frame().call_signal_sdp_offer().sdp(), "p2p-offer-sdp");
  EXPECT_EQ(frames[0].call_signal_frame().call_signal_sdp_offer().channel_id(), kDm);

  // Another call's answer changes nothing; this call's connects it.
  calls::handle_call_signal_frame(signal_of("sdp_answer", "other", {{"sdp", "x"}}));
  veltra::testing::run_until_idle();
  // With another call's id the answer is dropped before it reaches the peer or the state.
  EXPECT_TRUE(std::holds_alternative<states::Outgoing>(CALL_STATE.peek()));
  calls::handle_call_signal_frame(signal_of("sdp_answer", id, {{"sdp", "peer-answer"}}));
  veltra::testing::run_until_idle();
  ASSERT_TRUE(std::holds_alternative<states::Active>(CALL_STATE.peek()));
  EXPECT_TRUE(sent_command(*media_.last(),
                           {{"cmd", "setRemoteDescription"}, {"sdpType", "answer"}, {"sdp", "peer-answer"}}));

  // The peer's tile stays covered until its video comes: its audio alone keeps the cover.
  EXPECT_TRUE(calls::CALL_PARTICIPANTS.peek()[1].camera_off);
  // The stream id is the same for audio and video, so the two tracks fill one tile.
  media_.last()->page_send({{"t", "track"}, {"mid", "0"}, {"kind", "audio"}, {"streamId", "peer"}});
  veltra::testing::run_until_idle();
  EXPECT_TRUE(calls::CALL_PARTICIPANTS.peek()[1].camera_off);
  media_.last()->page_send({{"t", "track"}, {"mid", "1"}, {"kind", "video"}, {"streamId", "peer"}});
  veltra::testing::run_until_idle();
  EXPECT_FALSE(calls::CALL_PARTICIPANTS.peek()[1].camera_off) << "its video came";
  EXPECT_EQ(calls::CALL_PARTICIPANTS.peek().size(), 2u) << "no tile added";

  // A hang-up for another call is ignored.
  calls::handle_call_signal_frame(signal_of("call_hangup", "other"));
  EXPECT_TRUE(std::holds_alternative<states::Active>(CALL_STATE.peek()));

  // Gives the call some length before it is hung up.
  clock_.advance(3'000);
  hang_up_call();
  // One hang-up and no room leave, since the active peer is a direct one.
  EXPECT_EQ(signal_kinds(sent_frames()), (std::vector<int>{kHangup}));
  const auto* ended = std::get_if<states::Ended>(&CALL_STATE.peek());
  ASSERT_TRUE(ended);
  EXPECT_EQ(ended->outcome.kind, CallOutcome::Kind::HungUp);
  EXPECT_TRUE(calls::ENDED_CALL_IDS.peek().contains(id));
  // The capture ends with the peer, so the close command is what releases the microphone and
  // camera.
  EXPECT_TRUE(sent_command(*media_.last(), {{"cmd", "close"}}));
  EXPECT_FALSE(CALL_RUNTIME->active_peer);
  // The end request runs detached over a real connection, so the test waits in real time and not
  // by the virtual clock.
  ASSERT_TRUE(veltra::testing::run_until([] { return ends().size() == 1; }, std::chrono::seconds(20)));
  EXPECT_EQ(ends()[0].at("reason"), "hangup");
  clear_ended_call();
  EXPECT_EQ(CALL_STATE.peek(), calls::CallState(states::Idle{}));
}

// Goes through the refusals in the order of may_enter and counts the requests, since a refused
// call must not reach the service.
TEST_F(CallFlows, RefusalsBeforeAnyRequest) {
  // A chat still waiting for acceptance: its notice, no call.
  dm_genesis::set_channel_lock(kDm, {});
  flow(place_call(kDm, "Nina", false, false));
  EXPECT_TRUE(ui_flags::GROUP_LOCK_NOTICE.peek().has_value());
  // Unlocked again, or the starts further down would be stopped by the same notice.
  dm_genesis::clear_channel_lock(kDm);
  // A direct chat not routed yet that carries its origin record.
  const std::string unrouted = "app-id-dm:tavikaccountid1-tavikaccountid7";
  // An empty record is enough: its presence alone holds the call.
  api::put_dm_genesis(unrouted, api::DmGenesisRecord());
  flow(place_call(unrouted, "Nina", false, false));
  EXPECT_EQ(ui_flags::DM_RESOLVE_NOTICE.peek(), std::string(ui_flags::kDmResolveRetry));
  // Record and notice are cleared so that they cannot influence the checks that follow.
  api::DM_GENESIS.set(api::DmGenesisMap());
  ui_flags::DM_RESOLVE_NOTICE.set(std::nullopt);
  EXPECT_EQ(requests("/v1/calls/start"), 0u);

  // A second start while the first request is in flight.
  stand_in().add_fault({{"service", "chat_api"},
                        {"path", "/v1/calls/start"},
                        {"action", "delay"},
                        {"delay_ms", 1500},
                        {"count", 1}});
  // The delay of 1500 ms keeps the first request open. That start runs in its own scope because
  // flow would wait for it to finish.
  bool first_done = false;
  veltra::TaskScope scope;
  scope.spawn([&]() -> veltra::Task<void> {
    co_await place_call(kDm, "Nina", false, false);
    first_done = true;
  });
  // Waits until the service has the request, which proves that start_in_progress is set when the
  // second start comes.
  ASSERT_TRUE(
      veltra::testing::run_until([] { return requests("/v1/calls/start") == 1; }, std::chrono::seconds(20)));
  flow(place_call(kDm, "Nina", false, false));
  EXPECT_EQ(calls::CALL_NOTICE.peek(), std::string(kStartInFlight));
  // After the delay the first call goes through: the refused second start did not clear its claim.
  ASSERT_TRUE(veltra::testing::run_until([&] { return first_done; }, std::chrono::seconds(20)));
  EXPECT_EQ(requests("/v1/calls/start"), 1u);

  // A call is live: a new start and a join are refused.
  flow(place_call(kDm, "Nina", false, true));
  // The flag is cleared by now, so this refusal comes from the Outgoing state and has a different
  // text.
  EXPECT_EQ(calls::CALL_NOTICE.peek(), std::string(kStartBusy));
  // A join is refused by the same state with its own text. The group passes the permission check,
  // which comes earlier.
  flow(join_call("g7", kGroup, "General", CallMode::VoiceGroup));
  EXPECT_EQ(calls::CALL_NOTICE.peek(), std::string(kJoinBusy));
  EXPECT_EQ(requests("/v1/calls/start"), 1u);
  EXPECT_EQ(requests("/v1/calls/join"), 0u);
}

// Permissions that are still unknown must count as a refusal, and the refusal must come before the
// service is asked.
TEST_F(CallFlows, AGroupChannelWhosePermissionsStillLoadRefusesStartAndJoin) {
  // The user's group and its channel are known; the member's roles are not yet.
  const std::string channel = "7a1c2d3e-0000-4000-8000-0000000000c1";
  // Group and channel are cached but no roles, which is the state in which the restriction reports
  // that it is loading.
  wire::UserGroupRecord group;
  group.set_id("g-loading");
  groups_api::USER_GROUPS.set({group});
  wire::ChannelRecord record;
  record.set_channel_uuid(channel);
  record.set_group_id("g-loading");
  record.set_name("general");
  // The cached channel is what leads from the channel id to its group, because the flows pass no
  // group id.
  chat_list::put_cached_channel("g-loading", record);

  // The permission is checked first, so the notice is this one although nothing else stands in the
  // way.
  flow(place_call(channel, "General", true, false));
  EXPECT_EQ(calls::CALL_NOTICE.peek(), std::string(kStartNoPermission));
  flow(join_call("call-1", channel, "General", CallMode::VoiceGroup));
  EXPECT_EQ(calls::CALL_NOTICE.peek(), std::string(kJoinNoPermission));
  EXPECT_EQ(requests("/v1/calls/start"), 0u);
  EXPECT_EQ(requests("/v1/calls/join"), 0u);
  // A refusal touches only the notice. The state stays Idle, not Ended.
  EXPECT_TRUE(std::holds_alternative<states::Idle>(CALL_STATE.peek()));
}

// The service never issued a call id, so there is nothing to end there; the failure is shown on
// this side only.
TEST_F(CallFlows, FailedStartEndsWithoutAnEndRequest) {
  stand_in().add_fault({{"service", "chat_api"},
                        {"path", "/v1/calls/start"},
                        {"status", 502},
                        {"body", "down"},
                        {"count", 1}});
  flow(place_call(kDm, "Nina", false, false));
  // The state goes straight from Idle to Ended, without an Outgoing in between.
  const auto* ended = std::get_if<states::Ended>(&CALL_STATE.peek());
  ASSERT_TRUE(ended);
  // Status and body are put together into the text the user reads.
  EXPECT_EQ(ended->outcome, CallOutcome::failed("gateway 502: down"));
  veltra::testing::run_until_idle();
  EXPECT_EQ(requests("/v1/calls/end"), 0u);
  // Media are opened after the service has accepted the call, so a refused start does not touch a
  // device.
  EXPECT_TRUE(media_.peers().empty());
}

// A full room is answered with status 409 and a text from which the numbers are read.
TEST_F(CallFlows, JoinReadsAFullRoom) {
  struct Case {
    std::string body;
    // The counts expected from the body.
    calls::RoomFull full;
  };
  // "(3/8)" gives 3 of 8. Without numbers both values fall back to 16.
  for (const Case& c : {Case{"room full (3/8)", {3, 8}}, Case{"room full", {16, 16}}}) {
    // Cleared so the second case cannot pass on the result of the first.
    calls::CALL_ROOM_FULL.set(std::nullopt);
    stand_in().add_fault({{"service", "chat_api"},
                          {"path", "/v1/calls/join"},
                          {"status", 409},
                          {"body", c.body},
                          {"count", 1}});
    // The second round also shows that the first one released start_in_progress; otherwise this
    // join would be refused as in flight.
    flow(join_call("g7", kGroup, "General", CallMode::VoiceGroup));
    EXPECT_EQ(calls::CALL_ROOM_FULL.peek(), c.full) << c.body;
    EXPECT_EQ(CALL_STATE.peek(), calls::CallState(states::Idle{})) << "no call is made";
  }
}

// Covers the ring itself, the label of the caller, and an offer that arrives while another call is
// active or ringing.
TEST_F(CallFlows, IncomingOfferRingsOnlyWhenIdle) {
  ring("call-in", kVideoOffer);
  const auto* ringing = std::get_if<states::Incoming>(&CALL_STATE.peek());
  ASSERT_TRUE(ringing);
  // Without a record for the chat the title falls back to "Incoming call". The mode comes from the
  // offer's video section.
  EXPECT_EQ(ringing->info, (calls::CallInfo{"call-in", kDm, "Incoming call", "", CallMode::Video1on1}));
  ASSERT_EQ(calls::CALL_PARTICIPANTS.peek().size(), 2u);
  // On the callee's side the peer comes first and the own tile second, the reverse of a placed
  // call.
  EXPECT_EQ(calls::CALL_PARTICIPANTS.peek()[0].element_id, "app-remote-video");
  EXPECT_EQ(calls::CALL_PARTICIPANTS.peek()[1].slot, 1u);
  EXPECT_FALSE(calls::CALL_PARTICIPANTS.peek()[1].camera_off) << "a video offer";
  decline_call();
  // The decline leaves no other frame: no peer was opened, so there is no room to leave.
  EXPECT_EQ(signal_kinds(sent_frames()), (std::vector<int>{kDecline}));
  ASSERT_TRUE(std::holds_alternative<states::Ended>(CALL_STATE.peek()));

  // The peer's label: the genesis display name, else its user name.
  api::DmGenesisRecord origin;
  // Blanks and the doubled sign are normalized: "  @@nina " is shown as "@nina".
  origin.set_peer_username("  @@nina ");
  api::put_dm_genesis(kDm, origin);
  ring("call-2");
  ringing = std::get_if<states::Incoming>(&CALL_STATE.peek());
  ASSERT_TRUE(ringing);
  EXPECT_EQ(ringing->info.title, "@nina");
  EXPECT_EQ(ringing->info.mode, CallMode::Voice1on1);
  EXPECT_TRUE(calls::CALL_PARTICIPANTS.peek()[1].camera_off);
  // Ends the ring, so the next part starts from a free state.
  hang_up_call();
  // The display name wins over the user name and is trimmed.
  origin.set_peer_display(" Nina Ng ");
  api::put_dm_genesis(kDm, origin);
  EXPECT_EQ(peer_label(kDm, "x"), "Nina Ng");
  api::DM_GENESIS.set(api::DmGenesisMap());

  // An offer while a call is Active rings nothing: the caller hears busy, the user reads
  // who called in a toast that blocks nothing (no modal notice), and the new call's line closes.
  veltra::testing::FakeDocument page;
  veltra::DocumentInstallation page_installed(page);
  // A toast is drawn by a script in the page, so the ones shown are found by the text assignment
  // in the script's source.
  const auto toasts = [&page] {
    std::vector<std::string> out;
    for (const auto& script : page.scripts())
      if (script->source().find("t.textContent=") != std::string::npos) out.push_back(script->source());
    return out;
  };
  const std::string id = place_active();
  api::put_dm_genesis(kDm, origin);
  // The chat line of the new call as it stands while it rings. Receiving the busy offer must turn
  // it into a missed one.
  chat_local::save_chat_messages_local(kDm, {line_message("[app-call:call-3:video_1on1] Calling…")});
  ring("call-3");
  ASSERT_TRUE(std::holds_alternative<states::Active>(CALL_STATE.peek()));
  // The active call keeps its place; the second offer is not queued behind it.
  EXPECT_EQ(current_call_id(), id);
  auto frames = sent_frames();
  ASSERT_EQ(signal_kinds(frames), (std::vector<int>{kDecline}));
  EXPECT_EQ(frames[0].call_signal_frame().call_decline().call_id(), "call-3");
  // The flag separates this from the plain decline sent earlier in this test.
  EXPECT_TRUE(frames[0].call_signal_frame().call_decline().busy());
  EXPECT_EQ(calls::CALL_NOTICE.peek(), std::nullopt);
  ASSERT_EQ(toasts().size(), 1u);
  EXPECT_NE(toasts()[0].find("\"Nina Ng called while you were in another call.\""), std::string::npos);
  EXPECT_TRUE(calls::ENDED_CALL_IDS.peek().contains("call-3"));
  // The offer was audio only, yet the line says video: its text follows the mode written in the
  // line and not the offer.
  EXPECT_EQ(chat_local::load_cached_chat_messages(kDm)->at(0).text(),
            "[app-call:call-3:video_1on1:missed] Missed video call");
  // The current call's own offer again is neither busy nor a ring.
  ring(id);
  EXPECT_TRUE(sent_frames().empty());
  // Still the single toast from before, so the repeated offer was dropped ahead of the busy
  // branch.
  EXPECT_EQ(toasts().size(), 1u);
  hang_up_call();
  // Discards the hang-up so that the next list holds only the decline.
  sent_frames();

  // While another call only rings here, the toast does not say the user was in one.
  ring("call-4");
  ring("call-5", "v=0\r\nm=audio 9\r\n", kPeer);
  // The first ring stays, and the later caller is the one who is turned away.
  EXPECT_EQ(current_call_id(), "call-4");
  frames = sent_frames();
  ASSERT_EQ(signal_kinds(frames), (std::vector<int>{kDecline}));
  EXPECT_TRUE(frames[0].call_signal_frame().call_decline().busy());
  ASSERT_EQ(toasts().size(), 2u);
  EXPECT_NE(toasts()[1].find("\"Nina Ng called while another call was ringing.\""), std::string::npos);
  api::DM_GENESIS.set(api::DmGenesisMap());
}

// Sends the same signal word as a decline, with the busy flag set, and expects a different outcome
// on the caller's side.
TEST_F(CallFlows, ABusyCalleeIsReadAsBusyNotAsADecline) {
  const std::string id = place_direct();
  calls::handle_call_signal_frame(signal_of("call_decline", id, {{"busy", true}}));
  const auto* ended = std::get_if<states::Ended>(&CALL_STATE.peek());
  ASSERT_TRUE(ended);
  // The outcome carries a name for the ended screen. No record exists for the chat, so it is the
  // call's title.
  EXPECT_EQ(ended->outcome, (CallOutcome{CallOutcome::Kind::Busy, "Nina"}));
  ASSERT_TRUE(veltra::testing::run_until([] { return ends().size() == 1; }, std::chrono::seconds(20)));
  // The service is told "declined" for a busy callee, so the difference exists only in the local
  // outcome.
  EXPECT_EQ(ends()[0].at("reason"), "declined");
  EXPECT_TRUE(sent_command(*media_.last(), {{"cmd", "close"}}));
}

// Only the call's other party steers it: an answer, a candidate, a hang-up, a decline or a
// fallback from anyone else (or unstamped, or stamped with this user) changes nothing.
TEST_F(CallFlows, OnlyTheCallsOtherPartySteersIt) {
  constexpr const char* kStranger = "tavikaccountid4242";
  constexpr const char* kSelf = "tavikaccountid7";
  const struct {
    const char* word;
    // Some kinds need content to be complete, for example an sdp or a candidate. The busy decline
    // is listed apart from the plain one.
    json payload;
  } kinds[] = {{"sdp_answer", {{"sdp", "a"}}},     {"ice_candidate", {{"candidate", "c"}, {"sdpMid", "0"}}},
               {"call_hangup", json::object()},    {"call_decline", json::object()},
               {"call_decline", {{"busy", true}}}, {"call_fallback_sfu", {{"sfu_room", "r"}}}};
  // Six signals from four senders make 24 calls. A fresh one is placed for each pair, because the
  // peer's signal usually ends or changes it.
  for (const auto& kind : kinds) {
    for (const char* from : {kStranger, "", kSelf, kPeer}) {
      const std::string name = std::string(kind.word) + kind.payload.dump() + " from '" + from + "'";
      const std::string id = place_direct();
      // Copied, since a reference would follow the state and always compare equal.
      const auto state = CALL_STATE.peek();
      const std::size_t commands_before = media_.last()->received().size();
      const std::size_t fallbacks_before = requests("/v1/calls/fallback_sfu");
      calls::handle_call_signal_frame(signal_of(kind.word, id, kind.payload, from));
      veltra::testing::run_until_idle();
      // Three signs are needed: a candidate only adds a command, a fallback only makes a request,
      // and the others change the state.
      const auto steered = [&] {
        return CALL_STATE.peek() != state || media_.last()->received().size() != commands_before ||
               requests("/v1/calls/fallback_sfu") != fallbacks_before;
      };
      // The peer's fallback shows once its request reaches the service, which
      // a loaded machine can delay past the idle loop.
      if (std::string_view(from) == kPeer) veltra::testing::run_until(steered);
      // Holds in both directions: the peer's signal must have an effect and the other three must
      // have none.
      EXPECT_EQ(steered(), std::string_view(from) == kPeer) << name;
      hang_up_call();
      // Ends waits on the old peers, so that nothing late arrives during the next round.
      for (const auto& peer : media_.peers()) peer->page_drop();
      veltra::testing::run_until_idle();
      sent_frames();
    }
  }
  // A ringing call is the caller's: only the account whose offer rang may end it.
  for (const char* from : {kStranger, kPeer}) {
    // The offer's sender becomes the party of the call, and a hang-up is measured against it.
    ring("call-in", "v=0\r\nm=audio 9\r\n", kPeer);
    calls::handle_call_signal_frame(signal_of("call_hangup", "call-in", json::object(), from));
    EXPECT_EQ(std::holds_alternative<states::Incoming>(CALL_STATE.peek()), std::string_view(from) != kPeer)
        << from;
    // For the peer's round the call is already over and this does nothing; for the other round it
    // ends the ring.
    hang_up_call();
    clear_ended_call();
  }
}

// A placed call's party in a direct chat whose id names no peer: the peer the
// service lists with the chat, never whoever signals first; where nothing
// names one, only an answer binds it.
TEST_F(CallFlows, APlacedCallsPartyComesFromTheChatsRecordNeverFromTheFirstSignal) {
  // Nothing in this id names an account, so the party has to come from the chat's record.
  constexpr const char* kListed = "dm-5b1f";  // a service-assigned id
  constexpr const char* kStranger = "tavikaccountid4242";
  const auto ringing = [] { return std::holds_alternative<states::Outgoing>(CALL_STATE.peek()); };
  const auto active = [] { return std::holds_alternative<states::Active>(CALL_STATE.peek()); };
  // The first round has a record that names the peer. In the second the record names nobody and
  // the party is empty until an answer comes.
  for (const bool listed : {true, false}) {
    const std::string name = listed ? "the peer listed" : "no peer known";
    inbound_dm_records::ReceivedDmRecord record;
    record.set_chat_id(kListed);
    if (listed) record.set_peer_tavikaccountid(kPeer);
    inbound_dm_records::RECEIVED_DM_CHANNELS.set({record});
    flow(place_call(kListed, "Nina", false, false));
    // An empty id would make the signals below miss the call, and the check for Active would then
    // fail.
    const std::string id = current_call_id().value_or("");
    const struct {
      const char* word;
      json payload;
    } strangers[] = {{"ice_candidate", {{"candidate", "c"}, {"sdpMid", "0"}}},
                     {"call_hangup", json::object()},
                     {"call_decline", json::object()},
                     {"sdp_answer", {{"sdp", "a"}}}};
    // Without a known party a candidate, a hang-up and a decline are refused from anyone, because
    // none of them may bind the call.
    for (const auto& frame : strangers) {
      // Unlisted, the stranger's answer would bind the call: the check of that is below.
      if (!listed && std::string_view(frame.word) == "sdp_answer") continue;
      calls::handle_call_signal_frame(signal_of(frame.word, id, frame.payload, kStranger));
      veltra::testing::run_until_idle();
      EXPECT_TRUE(ringing()) << name << ": a stranger's " << frame.word;
    }
    // In the second round this answer binds the call to kPeer, which the hang-up below then runs
    // into.
    calls::handle_call_signal_frame(signal_of("sdp_answer", id, {{"sdp", "peer-answer"}}, kPeer));
    veltra::testing::run_until_idle();
    EXPECT_TRUE(active()) << name << ": the peer's answer";
    calls::handle_call_signal_frame(signal_of("call_hangup", id, json::object(), kStranger));
    veltra::testing::run_until_idle();
    EXPECT_TRUE(active()) << name << ": a stranger's hang-up after the answer";
    // Returns to a free state for the next round.
    hang_up_call();
    for (const auto& peer : media_.peers()) peer->page_drop();
    veltra::testing::run_until_idle();
    sent_frames();
  }
}

// Runs a table of senders and channels through may_ring. A direct chat is decided from its id or
// its record, a group channel from a member list fetched from the service.
TEST_F(CallFlows, AnOfferRingsOnlyFromTheDirectChatsPeerOrAMemberOfTheGroup) {
  // A group of the user's with one channel and two members the service knows.
  constexpr const char* kChannel = "6f1c2d3e-0000-4000-8000-00000000c0de";
  stand_in().put_state("groups/g9", {{"group_id", "g9"}, {"name", "Nine"}, {"tavikaccountid", kToken}});
  // Lists the group under the signed-in user, so the service lets this user read it.
  stand_in().put_state(std::string("my-groups/") + kToken, {{"groups", {"g9"}}});
  // Two members at one per page need two requests, which is the number checked at the end.
  stand_in().put_state(
      "groups/g9/members",
      {{"members", {{{"tavikaccountid", "tavikaccountid5"}}, {{"tavikaccountid", "tavikaccountid7"}}}},
       {"page_size", 1}});
  wire::ChannelRecord channel;
  channel.set_channel_uuid(kChannel);
  // Links the channel id to g9. The last case uses a channel without such a link and is dropped.
  chat_list::put_cached_channel("g9", channel);
  wire::UserGroupRecord group;
  group.set_id("g9");
  groups_api::USER_GROUPS.set({group});
  // A direct chat under a service-assigned id, listed with its peer.
  inbound_dm_records::ReceivedDmRecord listed;
  listed.set_chat_id("dm-5b1f");
  listed.set_peer_tavikaccountid(kPeer);
  // Set as a whole list, so this one chat is the only one with a recorded peer.
  inbound_dm_records::RECEIVED_DM_CHANNELS.set({listed});

  // One offer with the result it should have.
  struct Case {
    const char* what;
    const char* channel;
    const char* from;
    // True if the phone must ring; false if the offer must be dropped with a log line.
    bool rings;
  };
  const Case cases[] = {
      {"the DM's peer", kDm, kPeer, true},
      {"the peer listed with a service-assigned DM", "dm-5b1f", kPeer, true},
      {"a stranger naming the listed DM", "dm-5b1f", "tavikaccountid99", false},
      {"a stranger naming the DM", kDm, "tavikaccountid99", false},
      {"no sender", kDm, "", false},
      {"the user's own account", kDm, "tavikaccountid7", false},
      {"a sender that is no account", kDm, "tavikaccountid1 ", false},
      {"a DM the user is not in", "app-dm:tavikaccountid1-tavikaccountid99", kPeer, false},
      {"a member of the group (its list paged from the service)", kChannel, "tavikaccountid5", true},
      {"a stranger in the group's channel", kChannel, "tavikaccountid99", false},
      {"a channel of no group of the user", "7a1c2d3e-0000-4000-8000-00000000beef", "tavikaccountid5", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A dropped offer changes no state, so its log line is the only sign the test can wait for. It
    // is captured anew for each case.
    veltra::testing::LogCapture log(veltra::log::logger("calls"));
    // The description is part of the call id, so no case repeats the id of an earlier one.
    ring(std::string("call-") + c.what, "v=0\r\nm=audio 9\r\n", c.from, c.channel);
    // A group's members come from the service first.
    ASSERT_TRUE(veltra::testing::run_until([&] {
      return std::holds_alternative<states::Incoming>(CALL_STATE.peek()) ||
             log.count_containing("call offer dropped") > 0;
    }));
    EXPECT_EQ(std::holds_alternative<states::Incoming>(CALL_STATE.peek()), c.rings);
    // Exactly one line for a dropped offer and none for a ring, so an offer cannot be both.
    EXPECT_EQ(log.count_containing("call offer dropped"), c.rings ? 0u : 1u) << log.text();
    // The state must be free again, or the next offer would be answered as busy.
    if (c.rings) decline_call();
    sent_frames();
  }
  // The whole list was paged once; the stranger's later offer asked nothing more.
  EXPECT_EQ(requests("/v1/groups/g9/members"), 2u);
}

// Checks what the callee sets up from its own side: the STUN address, the stored offer and the
// candidates that came during the ring.
TEST_F(CallFlows, AnsweringUsesTheStunServerAndTheEarlyCandidates) {
  // The host is kept in a static and not in a signal, so the teardown does not set it back.
  set_call_stun_host("127.0.0.1");
  ring("call-in");
  // Candidates that beat the answer are kept, up to 64.
  for (int i = 0; i < 70; ++i)
    calls::handle_call_signal_frame(
        signal_of("ice_candidate", "call-in", {{"candidate", "cand-" + std::to_string(i)}, {"sdpMid", "0"}}));
  // Belongs to a call that is not the current one, so it must appear neither in the buffer nor at
  // the peer.
  calls::handle_call_signal_frame(signal_of("ice_candidate", "another", {{"candidate", "stray"}}));
  // No PIN is set here, so the answer starts without a prompt.
  accept_incoming_call();
  ASSERT_TRUE(veltra::testing::run_until(
      [] { return std::holds_alternative<states::Active>(CALL_STATE.peek()); }, std::chrono::seconds(20)));
  ASSERT_EQ(media_.configs().size(), 1u);
  // Parsed before comparing, so the spacing of the JSON text does not matter.
  EXPECT_EQ(json::parse(media_.configs()[0].ice_servers),
            json::parse(R"([{"urls":["stun:127.0.0.1:19302"]}])"));
  const auto& peer = *media_.last();
  EXPECT_TRUE(sent_command(
      peer, {{"cmd", "setRemoteDescription"}, {"sdpType", "offer"}, {"sdp", "v=0\r\nm=audio 9\r\n"}}));
  std::vector<std::string> added;
  for (const auto& sent : peer.received())
    if (sent.value("cmd", "") == "addIceCandidate") {
      // The number shows that these went out as sequenced commands.
      EXPECT_TRUE(sent.contains("seq"));
      added.push_back(sent.at("candidate"));
    }
  // Of the 70 sent, 64 are kept: cand-0 to cand-63. The six that came last are gone.
  ASSERT_EQ(added.size(), kEarlyCandidateCap);
  EXPECT_EQ(added.front(), "cand-0");
  EXPECT_EQ(added.back(), "cand-63");
  // The local candidates are not simulated, so the answer is the only frame.
  EXPECT_EQ(signal_kinds(sent_frames()), (std::vector<int>{kAnswer}));
  ASSERT_TRUE(
      veltra::testing::run_until([] { return requests("/v1/calls/answer") == 1; }, std::chrono::seconds(20)));
}

// The prompt can stay open for a long time, so answering has to check the call again after it.
TEST_F(CallFlows, AnswerBehindThePinRunsOnlyForTheSameRingingCall) {
  // The gate asks only when it is switched on for joining and a PIN hash is stored, hence both
  // lines.
  pin_gate::OCD_GATE_SIGNALS.join_call.set(true);
  pin_gate::OCD_PIN_HASH.set("hash");
  ring("call-in");
  accept_incoming_call();
  // The prompt is open and the answer has not begun.
  ASSERT_TRUE(pin_gate::PENDING_PIN_PROMPT.peek());
  EXPECT_EQ(pin_gate::PENDING_PIN_PROMPT.peek()->title, "Join this call?");
  EXPECT_EQ(pin_gate::PENDING_PIN_PROMPT.peek()->confirm_label, "Join");
  // The caller gave up while the PIN was typed: a missed call here.
  calls::handle_call_signal_frame(signal_of("call_hangup", "call-in"));
  EXPECT_EQ(std::get<states::Ended>(CALL_STATE.peek()).outcome.kind, CallOutcome::Kind::Missed);
  // Stands for the confirmation that comes too late. The state is Ended, so answer_call finds
  // nothing ringing and returns.
  flow(answer_call("call-in"));
  EXPECT_TRUE(media_.peers().empty()) << "no microphone is opened for a call that is gone";
}

// Two quick presses must lead to one peer and one answer, and later presses must not turn a
// running call into a failed one.
TEST_F(CallFlows, ASecondAcceptAnswersOnce) {
  ring("call-in");
  accept_incoming_call();
  // The loop does not run between the presses. If the first answer has not claimed the call yet,
  // this press starts a second answer, and the check inside answer_call stops that one.
  accept_incoming_call();
  veltra::testing::run_until_idle();
  ASSERT_TRUE(std::holds_alternative<states::Active>(CALL_STATE.peek()));
  EXPECT_EQ(media_.peers().size(), 1u);
  EXPECT_EQ(signal_kinds(sent_frames()), (std::vector<int>{kAnswer}));
  accept_incoming_call();
  // The stored offer was used up by the first answer. Only the check for a ringing call keeps this
  // from reporting a failure.
  flow(answer_call("call-in"));
  EXPECT_TRUE(std::holds_alternative<states::Active>(CALL_STATE.peek())) << "no \"missing offer\"";
  EXPECT_EQ(media_.peers().size(), 1u);
}

// Hangs up while the flow still waits for its offer, when the peer is known to the flow alone and
// not stored as active.
TEST_F(CallFlows, AStaleOfferClosesItsPeer) {
  // The offer comes back after the call was hung up.
  media_.on_open([](FakeScript& peer) {
    // No local_offer is queued, so the flow stays suspended after its second command.
    peer.page_send({{"t", "media_ready"}, {"audio", true}, {"video", false}});
  });
  veltra::TaskScope scope;
  scope.spawn(place_call(kDm, "Nina", false, false));
  // Two commands mean that the capture is done and createOffer was sent, so the flow is waiting at
  // the intended point.
  ASSERT_TRUE(veltra::testing::run_until(
      [&] { return !media_.peers().empty() && commands(*media_.last()).size() == 2; },
      std::chrono::seconds(20)));
  // Finds no active peer to close. Closing is left to the flow when it wakes up.
  hang_up_call();
  media_.last()->page_send({{"t", "local_offer"}, {"sdp", "late"}});
  veltra::testing::run_until_idle();
  EXPECT_TRUE(sent_command(*media_.last(), {{"cmd", "close"}})) << "its capture stops";
  EXPECT_FALSE(CALL_RUNTIME->active_peer);
  // The late offer wakes the flow, which sees that its call is no longer current and sends
  // nothing.
  EXPECT_EQ(signal_kinds(sent_frames()), (std::vector<int>{kHangup})) << "no offer for a call that is gone";
}

// The same signal that ends an active call as hung up counts as missed while the call is Outgoing.
TEST_F(CallFlows, RemoteHangUpWhileRingingRecordsNoAnswer) {
  const std::string id = place_direct();
  calls::handle_call_signal_frame(signal_of("call_hangup", id));
  EXPECT_EQ(std::get<states::Ended>(CALL_STATE.peek()).outcome.kind, CallOutcome::Kind::Missed)
      << "the caller reads a missed call, not \"Call ended.\"";
  ASSERT_TRUE(veltra::testing::run_until([] { return ends().size() == 1; }, std::chrono::seconds(20)));
  // The reason follows from the outcome: a missed call is told to the service as "no_answer".
  EXPECT_EQ(ends()[0].at("reason"), "no_answer");
  EXPECT_TRUE(sent_command(*media_.last(), {{"cmd", "close"}}));
}

TEST_F(CallFlows, ThePeersCameraOffCoversItsTile) {
  const std::string id = place_direct(true);
  flow(apply_call_answer(id, "peer-answer"));
  auto& peer = *media_.last();
  // Finds the peer's tile by its element id and reports false if there is none, so the checks for
  // true also prove that it exists.
  const auto peer_covered = [] {
    for (const auto& tile : calls::CALL_PARTICIPANTS.peek())
      if (tile.element_id == "app-remote-video") return tile.camera_off;
    return false;
  };
  // The first video track removes the cover; from then on the reports of the peer's picture
  // decide.
  peer.page_send({{"t", "track"}, {"kind", "video"}, {"streamId", "s"}});
  veltra::testing::run_until_idle();
  EXPECT_FALSE(peer_covered());
  peer.page_send({{"t", "remote_video"}, {"on", false}});
  veltra::testing::run_until_idle();
  EXPECT_TRUE(peer_covered()) << "a cover, not the last frame frozen";
  peer.page_send({{"t", "remote_video"}, {"on", true}});
  veltra::testing::run_until_idle();
  EXPECT_FALSE(peer_covered());
}

// In a direct call there is no roster to carry a mute, so it comes from the peer connection's own
// report.
TEST_F(CallFlows, ThePeersMuteShowsOnItsTileInADirectCall) {
  place_active();
  auto& peer = *media_.last();
  // Looks for the peer's element id; the own tile has a mute of its own that must not be read
  // here.
  const auto peer_muted = [] {
    for (const auto& tile : calls::CALL_PARTICIPANTS.peek())
      if (tile.element_id == "app-remote-video") return tile.muted;
    return false;
  };
  EXPECT_FALSE(peer_muted());
  peer.page_send({{"t", "remote_audio"}, {"muted", true}});
  veltra::testing::run_until_idle();
  EXPECT_TRUE(peer_muted());
  peer.page_send({{"t", "remote_audio"}, {"muted", false}});
  veltra::testing::run_until_idle();
  EXPECT_FALSE(peer_muted());
}

// The callee's view of a caller who hangs up before the answer.
TEST_F(CallFlows, ACallerGivingUpLeavesAMissedCallHere) {
  ring("call-in", "v=0\r\nm=audio 9\r\nm=video 9\r\n");
  calls::handle_call_signal_frame(signal_of("call_hangup", "call-in"));
  const auto* ended = std::get_if<states::Ended>(&CALL_STATE.peek());
  ASSERT_TRUE(ended);
  EXPECT_EQ(ended->outcome.kind, CallOutcome::Kind::Missed);
  // The ended state keeps the mode, so the screen can still say which kind of call was missed.
  EXPECT_EQ(ended->mode, CallMode::Video1on1);
  ASSERT_TRUE(veltra::testing::run_until([] { return ends().size() == 1; }, std::chrono::seconds(20)));
  EXPECT_EQ(ends()[0].at("reason"), "no_answer");
}

// Follows the move from a direct connection to the relay, then a repeated fallback, and finally a
// room answer that is out of date.
TEST_F(CallFlows, FailedDirectConnectionFallsBackOrHangsUp) {
  // A failed direct connection is final: the Active 1:1 call moves to the relay at once.
  const std::string id = place_active();
  // Kept apart, because last() means the relay peer once that has opened.
  const auto direct = media_.last();
  direct->page_send({{"t", "connection_state"}, {"state", "failed"}});
  // The move asks the service for a room over a real connection, so the test waits for the second
  // peer to become active.
  ASSERT_TRUE(veltra::testing::run_until(
      [&] {
        return media_.peers().size() == 2 && CALL_RUNTIME->active_peer && CALL_RUNTIME->active_peer->relay;
      },
      std::chrono::seconds(20)));
  // Detached and not closed: closing would end the capture whose tracks the new peer takes over.
  EXPECT_TRUE(sent_command(*direct, {{"cmd", "detach"}}));
  EXPECT_FALSE(sent_command(*direct, {{"cmd", "close"}})) << "its tracks move on";
  EXPECT_EQ(media_.configs()[1].kind, "sfufallback");
  // There is no getUserMedia, so the microphone is not opened a second time.
  EXPECT_EQ(commands(*media_.last()), (std::vector<std::string>{"transplantTracks", "createOffer"}));
  const auto frames = sent_frames();
  // The other party is told of the room first, then come the offer to the room and the mute state.
  ASSERT_EQ(signal_kinds(frames), (std::vector<int>{kFallback, kRoomOffer, kRoomMute}))
      << "the room seats a newcomer muted: the join says the microphone sends";
  // The room is created by the service, so the test reads it from the frame and compares the other
  // two against it.
  const std::string room = frames[0].call_signal_frame().call_fallback_sfu().sfu_room();
  EXPECT_EQ(frames[1].call_frame().call_sdp_offer().sfu_room(), room);
  EXPECT_EQ(frames[2].call_frame().call_mute_state().sfu_room(), room);
  EXPECT_FALSE(frames[2].call_frame().call_mute_state().muted());
  // The answer comes from the active peer's address, since the call started without a room.
  EXPECT_EQ(current_room_id(), room);

  // The peer's own fallback afterwards starts no second one.
  calls::handle_call_signal_frame(signal_of("call_fallback_sfu", id, {{"sfu_room", room}}));
  veltra::testing::run_until_idle();
  // Both sides may notice the failure and signal it. The call moves once, with one request and one
  // new peer.
  EXPECT_EQ(requests("/v1/calls/fallback_sfu"), 1u);
  EXPECT_EQ(media_.peers().size(), 2u);

  // A room answer for another room is stale; the relay's own connects.
  wire::CallFrame answer;
  answer.mutable_call_sdp_answer()->set_sfu_room("room-old");
  answer.mutable_call_sdp_answer()->set_sdp("stale");
  calls::handle_call_frame(answer);
  veltra::testing::run_until_idle();
  EXPECT_FALSE(sent_command(*media_.last(),
                            {{"cmd", "setRemoteDescription"}, {"sdpType", "answer"}, {"sdp", "stale"}}));
  // The same frame is used again with the right room, so the room alone decides whether the answer
  // is applied.
  answer.mutable_call_sdp_answer()->set_sfu_room(room);
  answer.mutable_call_sdp_answer()->set_sdp("relay-answer");
  calls::handle_call_frame(answer);
  veltra::testing::run_until_idle();
  EXPECT_TRUE(sent_command(
      *media_.last(), {{"cmd", "setRemoteDescription"}, {"sdpType", "answer"}, {"sdp", "relay-answer"}}));
}

// A peer may fail after its call is over. Neither that failure nor a late signal may touch the
// call that rings now.
TEST_F(CallFlows, AFailureOfAPeerWhoseCallIsOverMovesNothing) {
  // The call's end reached the screen while its peer lived on (a page that
  // came back mid-call); the peer's failure comes as the next call rings.
  const std::string id = place_active();
  const auto old = media_.last();
  // Set directly and not by hanging up, so the old peer stays stored as active.
  CALL_STATE.set(states::Idle{});
  ring("call-next");
  ASSERT_TRUE(std::holds_alternative<states::Incoming>(CALL_STATE.peek()));
  // The event comes from the old peer, whose call id differs from that of the ringing call.
  old->page_send({{"t", "connection_state"}, {"state", "failed"}});
  veltra::testing::run_until_idle();
  EXPECT_EQ(requests("/v1/calls/fallback_sfu"), 0u) << "no room for a call that is over";
  EXPECT_TRUE(std::holds_alternative<states::Incoming>(CALL_STATE.peek())) << "the ringing call stays";
  // No end request either: the ringing call was not ended by mistake.
  EXPECT_TRUE(ends().empty());
  EXPECT_FALSE(CALL_RUNTIME->active_peer) << "the old peer goes";
  EXPECT_TRUE(sent_command(*old, {{"cmd", "close"}}));

  // Nor does a fallback signal of the old call move anything.
  calls::handle_call_signal_frame(signal_of("call_fallback_sfu", id, {{"sfu_room", "r"}}));
  veltra::testing::run_until_idle();
  EXPECT_EQ(requests("/v1/calls/fallback_sfu"), 0u);
}

// The move to the relay is for Active calls. One that is still Outgoing is hung up, and since
// nobody answered it counts as missed.
TEST_F(CallFlows, FailedWhileRingingHangsUp) {
  place_direct();
  media_.last()->page_send({{"t", "connection_state"}, {"state", "failed"}});
  veltra::testing::run_until_idle();
  EXPECT_EQ(std::get<states::Ended>(CALL_STATE.peek()).outcome.kind, CallOutcome::Kind::Missed);
  EXPECT_EQ(requests("/v1/calls/fallback_sfu"), 0u);
}

// Here the other side announces the move, and the signal is sent twice to show that it is acted on
// once.
TEST_F(CallFlows, PeersFallbackMovesTheCallOnce) {
  const std::string id = place_active();
  calls::handle_call_signal_frame(signal_of("call_fallback_sfu", id, {{"sfu_room", "ignored"}}));
  // Comes before the loop has run, so the first move is only beginning and has no result to go by
  // yet.
  calls::handle_call_signal_frame(signal_of("call_fallback_sfu", id, {{"sfu_room", "ignored"}}));
  ASSERT_TRUE(veltra::testing::run_until(
      [&] {
        return media_.peers().size() == 2 && CALL_RUNTIME->active_peer && CALL_RUNTIME->active_peer->relay;
      },
      std::chrono::seconds(20)));
  EXPECT_EQ(requests("/v1/calls/fallback_sfu"), 1u);
  // The room comes from this side's own request and not from the text in the signal.
  EXPECT_NE(current_room_id(), "ignored");

  // The relay's stream of the peer shows in the peer's own tile, not in a new
  // one, and the relay's seat numbers leave the two tiles where they were.
  media_.last()->page_send({{"t", "track"}, {"streamId", "relay-stream"}, {"kind", "video"}, {"mid", "1"}});
  veltra::testing::run_until_idle();
  // The tiles as they are before the roster; their slots must come out unchanged.
  const auto seated = calls::CALL_PARTICIPANTS.peek();
  wire::CallRoster roster;
  roster.set_channel_id(kDm);
  roster.set_count(2);
  roster.set_cap(16);
  // The roster swaps the seats on purpose: the own tile at slot 0 gets seat 1 and the peer at slot
  // 1 gets seat 0.
  for (const auto& tile : seated) {
    auto* seat = roster.add_seats();
    seat->set_account(tile.account_id.empty() ? "tavikaccountid77" : tile.account_id);
    seat->set_slot(tile.is_self ? 1 : 0);
  }
  calls::handle_call_roster(roster);
  const auto& tiles = calls::CALL_PARTICIPANTS.peek();
  ASSERT_EQ(tiles.size(), 2u);
  EXPECT_EQ(tiles[1].element_id, "app-remote-video");
  EXPECT_FALSE(tiles[1].camera_off);
  // Seat numbers of the relay count only for group calls; here they would make the two pictures
  // change places.
  for (std::size_t i = 0; i < tiles.size(); ++i) EXPECT_EQ(tiles[i].slot, seated[i].slot) << i;
}

// The setTrackEnabled commands a peer got, in order, as (kind, enabled).
std::vector<std::pair<std::string, bool>> track_gates(const FakeScript& peer) {
  // Lists only the switching of tracks, in order. A command without "enabled" would read as true.
  std::vector<std::pair<std::string, bool>> out;
  for (const auto& sent : peer.received())
    if (sent.value("cmd", std::string()) == "setTrackEnabled")
      out.emplace_back(sent.value("kind", std::string()), sent.value("enabled", true));
  return out;
}

// Goes through the reasons why a switch is refused, and which of the two notices tells it, plus
// one switch that works.
TEST_F(CallFlows, SwitchingMediaTellsWhyItCannot) {
  // A video call on a device without a camera: the missing device's notice, not the media modal's.
  media_.on_open([](FakeScript& peer) {
    peer.page_send({{"t", "media_ready"}, {"audio", true}, {"video", false}});
    peer.page_send({{"t", "local_offer"}, {"sdp", "offer"}});
  });
  // Placed as a video call, but the capture delivers only a microphone.
  place_direct(true);
  // The capture has already reported the missing camera. Clearing that shows that the switch
  // reports it again.
  calls::CALL_NOTICE.set(std::nullopt);
  switch_call_media(LocalMedia::Camera);
  EXPECT_EQ(calls::CALL_NOTICE.peek(), std::string(kNoCamera));
  EXPECT_EQ(calls::CALL_MEDIA_NOTICE.peek(), std::nullopt);
  hang_up_call();
  // Back to peers with both devices, so later refusals cannot come from a missing one.
  media_.on_open(play_engine);

  // A voice call has no camera track to turn on, whatever the devices are.
  place_active();
  switch_call_media(LocalMedia::Camera);
  EXPECT_EQ(calls::CALL_MEDIA_NOTICE.peek(), std::string(kVoiceCallNoVideo));
  calls::CALL_MEDIA_NOTICE.set(std::nullopt);
  switch_call_media(LocalMedia::None);
  // Turning the microphone off needs no permission and no notice.
  EXPECT_EQ(calls::CALL_LOCAL_MEDIA.peek(), LocalMedia::None);
  switch_call_media(LocalMedia::Microphone);
  EXPECT_EQ(calls::CALL_MEDIA_NOTICE.peek(), std::nullopt) << "the microphone comes back";
  using Gates = std::vector<std::pair<std::string, bool>>;
  // The track is disabled and enabled again, not captured anew.
  EXPECT_EQ(track_gates(*media_.last()), (Gates{{"audio", false}, {"audio", true}}));
  hang_up_call();

  // A relay call switches nothing.
  flow(place_call(kGroup, "General", true, true));
  // A room shows that the call runs over the relay, where the refusal has its own text.
  ASSERT_TRUE(current_room_id());
  calls::CALL_MEDIA_NOTICE.set(std::nullopt);
  switch_call_media(LocalMedia::Camera);
  EXPECT_EQ(calls::CALL_MEDIA_NOTICE.peek(), std::string(kRelayNoSwitch));
}

// A direct call switches a track it already has, while a group call has to fetch its microphone
// first.
TEST_F(CallFlows, MuteSilencesTheMicrophone) {
  place_active();
  set_call_muted(true);
  EXPECT_TRUE(calls::CALL_MUTED.peek());
  EXPECT_TRUE(
      sent_command(*media_.last(), {{"cmd", "setTrackEnabled"}, {"kind", "audio"}, {"enabled", false}}));
  // The frame list was emptied by place_active, so a frame here could only come from the mute.
  EXPECT_TRUE(sent_frames().empty()) << "a direct call has no room to tell";
  set_call_muted(false);
  EXPECT_TRUE(
      sent_command(*media_.last(), {{"cmd", "setTrackEnabled"}, {"kind", "audio"}, {"enabled", true}}));
  hang_up_call();

  // A relay call starts muted without a microphone; the first unmute captures it.
  flow(place_call(kGroup, "General", true, false));
  // Group calls start muted, which reset_call_media sets before the service is asked.
  EXPECT_TRUE(calls::CALL_MUTED.peek());
  // Only the offer was made; no capture was requested while the user is muted.
  EXPECT_EQ(commands(*media_.last()), (std::vector<std::string>{"createOffer"}));
  sent_frames();
  set_call_muted(false);
  EXPECT_EQ(calls::CALL_LOCAL_MEDIA.peek(), LocalMedia::Microphone);
  // Audio alone is requested, even though this is the first capture of the call.
  EXPECT_TRUE(sent_command(*media_.last(), {{"cmd", "getUserMedia"}, {"audio", true}, {"video", false}}));
  const auto frames = sent_frames();
  ASSERT_EQ(signal_kinds(frames), (std::vector<int>{kRoomMute}));
  // The room is told of the change, so the other members see the microphone as open.
  EXPECT_FALSE(frames[0].call_frame().call_mute_state().muted());
}

// The buttons and the tracks must agree: after repeated switching, at the start of the next call,
// and when they were pressed before the peer was ready.
TEST_F(CallFlows, TheCameraTurnsOffAndOnAgainAndEveryCallStartsAsItsButtonsShow) {
  using Gates = std::vector<std::pair<std::string, bool>>;
  const std::string first = place_direct(true);
  flow(apply_call_answer(first, "peer-answer"));
  // Two rounds, since a camera that is stopped and not merely disabled would not return the second
  // time.
  for (int round = 0; round < 2; ++round) {
    // Choosing the microphone on a video call means turning the camera off.
    switch_call_media(LocalMedia::Microphone);
    ASSERT_TRUE(own_tile());
    EXPECT_TRUE(own_tile()->camera_off);
    switch_call_media(LocalMedia::Camera);
    EXPECT_FALSE(own_tile()->camera_off);
  }
  EXPECT_EQ(calls::CALL_MEDIA_NOTICE.peek(), std::nullopt);
  // Four commands for four switches, each the opposite of the one before.
  EXPECT_EQ(track_gates(*media_.last()),
            (Gates{{"video", false}, {"video", true}, {"video", false}, {"video", true}}));
  // Hung up muted with the camera off: the next call sends both, as its buttons show.
  set_call_muted(true);
  switch_call_media(LocalMedia::Microphone);
  hang_up_call();
  place_direct(true);
  // reset_call_media runs at every start, so the mute of the call before is gone.
  EXPECT_FALSE(calls::CALL_MUTED.peek());
  EXPECT_EQ(calls::CALL_LOCAL_MEDIA.peek(), LocalMedia::Camera);
  // The new peer gets no command to disable a track: it sends both from the beginning.
  EXPECT_TRUE(track_gates(*media_.last()).empty());
  hang_up_call();

  // Muted and camera off while the call is set up: the peer starts that way.
  media_.on_open([](FakeScript&) {});
  veltra::TaskScope scope;
  scope.spawn(place_call(kDm, "Nina", false, true));
  // The two calls before have one peer each, so the third belongs to this call. It has sent
  // nothing yet, and the flow waits for its media.
  ASSERT_TRUE(
      veltra::testing::run_until([&] { return media_.peers().size() == 3; }, std::chrono::seconds(20)));
  set_call_muted(true);
  switch_call_media(LocalMedia::Microphone);
  // Delivers the events by hand, after the buttons were pressed.
  play_engine(*media_.last());
  veltra::testing::run_until_idle();
  ASSERT_TRUE(CALL_RUNTIME->active_peer);
  // What was pressed while waiting is applied to the tracks once they exist, the microphone first.
  EXPECT_EQ(track_gates(*media_.last()), (Gates{{"audio", false}, {"video", false}}));
  ASSERT_TRUE(own_tile());
  EXPECT_TRUE(own_tile()->camera_off);
}

// A missing device must not stop a call: it goes out with what there is, and the notice says what
// is missing.
TEST_F(CallFlows, MissingDevicesAreToldAndTheCallGoesOn) {
  media_.on_open([](FakeScript& peer) {
    peer.page_send({{"t", "getusermedia_error"}, {"name", "NotFoundError"}});
    peer.page_send({{"t", "getusermedia_error"}, {"name", "NotFoundError"}});
    peer.page_send({{"t", "getusermedia_error"}, {"name", "NotFoundError"}});
    peer.page_send({{"t", "local_offer"}, {"sdp", "offer"}});
  });
  // Three errors are queued ahead of the offer, so the capture fails on each attempt and the flow
  // still reaches its offer.
  place_direct(true);
  EXPECT_TRUE(std::holds_alternative<states::Outgoing>(CALL_STATE.peek()));
  EXPECT_EQ(calls::CALL_NOTICE.peek(), std::string(kNoDevices));
  ASSERT_TRUE(own_tile());
  EXPECT_TRUE(own_tile()->camera_off);
  // Set back from Camera to None, so the button does not claim a picture that nobody gets.
  EXPECT_EQ(calls::CALL_LOCAL_MEDIA.peek(), LocalMedia::None);
  // The offer is sent although there is nothing to send over the connection.
  EXPECT_EQ(signal_kinds(sent_frames()), (std::vector<int>{kOffer}));
  hang_up_call();
  // Peers of the failed capture are dropped before the next part places its own.
  for (const auto& peer : media_.peers()) peer->page_drop();
  veltra::testing::run_until_idle();
  sent_frames();

  // A capture that got one of the two says which is missing, and the call
  // goes out with the other.
  const struct {
    bool audio, video;
    // The notice names the device that is missing, so it is the opposite of what was obtained.
    std::string_view notice;
  } partial[] = {{false, true, kNoMicrophone}, {true, false, kNoCamera}};
  for (const auto& got : partial) {
    // The lambda refers to the loop variable. That holds because the peer opens inside
    // place_direct, within the same round.
    media_.on_open([&](FakeScript& peer) {
      peer.page_send({{"t", "media_ready"}, {"audio", got.audio}, {"video", got.video}});
      peer.page_send({{"t", "local_offer"}, {"sdp", "offer"}});
    });
    // Emptied so a notice left from the previous round cannot satisfy the check.
    calls::CALL_NOTICE.set(std::nullopt);
    place_direct(true);
    EXPECT_TRUE(std::holds_alternative<states::Outgoing>(CALL_STATE.peek())) << got.notice;
    EXPECT_EQ(calls::CALL_NOTICE.peek(), std::string(got.notice));
    // Only a missing microphone sets this flag; without a camera it stays false.
    EXPECT_EQ(calls::CALL_NO_MICROPHONE.peek(), !got.audio) << "the mic button reads so";
    EXPECT_EQ(signal_kinds(sent_frames()), (std::vector<int>{kOffer})) << got.notice;
    hang_up_call();
    for (const auto& peer : media_.peers()) peer->page_drop();
    veltra::testing::run_until_idle();
    sent_frames();
  }
}

// Three limits are tested one second before and exactly at their time: the caller's ring, the
// callee's ring and the length of a connected call.
TEST_F(CallFlows, UnansweredRingsEndAfterAMinuteAndACallAtTwoHours) {
  // Placed or received, a ring nobody answers is hung up at 60 s.
  place_direct();
  // At 59 s the call still rings; one more second reaches the limit of 60.
  clock_.advance(59'000);
  EXPECT_TRUE(std::holds_alternative<states::Outgoing>(CALL_STATE.peek()));
  clock_.advance(1'000);
  EXPECT_EQ(std::get<states::Ended>(CALL_STATE.peek()).outcome.kind, CallOutcome::Kind::Missed)
      << "nobody answered the caller either";
  // The request is awaited in real time, so that the count of two below means the second call.
  ASSERT_TRUE(veltra::testing::run_until([] { return ends().size() == 1; }, std::chrono::seconds(20)));
  ring("call-in");
  clock_.advance(59'000);
  EXPECT_TRUE(std::holds_alternative<states::Incoming>(CALL_STATE.peek()));
  clock_.advance(1'000);
  EXPECT_EQ(std::get<states::Ended>(CALL_STATE.peek()).outcome.kind, CallOutcome::Kind::Missed)
      << "the callee missed it";
  ASSERT_TRUE(veltra::testing::run_until([] { return ends().size() == 2; }, std::chrono::seconds(20)));
  EXPECT_EQ(ends()[1].at("reason"), "no_answer");
  sent_frames();

  // A connected call ends at two hours: the peer is told, the service is not.
  place_active();
  // Media start the connected time. Without them the call would be given up long before two hours.
  media_.last()->page_send({{"t", "media_flow"}, {"flowing", true}});
  veltra::testing::run_until_idle();
  // A tile in focus, to see that the end of the call clears it.
  calls::CALL_FOCUSED_SLOT.set(1);
  // 7,199 seconds, one short of the two hours, which are 7,200.
  clock_.advance(7'199'000);
  EXPECT_TRUE(std::holds_alternative<states::Active>(CALL_STATE.peek()));
  clock_.advance(1'000);
  EXPECT_EQ(std::get<states::Ended>(CALL_STATE.peek()).outcome.kind, CallOutcome::Kind::TimeLimit);
  EXPECT_EQ(signal_kinds(sent_frames()), (std::vector<int>{kHangup}));
  EXPECT_EQ(calls::CALL_FOCUSED_SLOT.peek(), std::nullopt);
  EXPECT_TRUE(sent_command(*media_.last(), {{"cmd", "close"}}));
  veltra::testing::run_until_idle();
  // The count is still that of the two rings, so the time limit added none.
  EXPECT_EQ(ends().size(), 2u) << "no end request";
}

// Takes one call through connecting, a short interruption and a final loss, and watches the two
// flags the screen reads.
TEST_F(CallFlows, ConnectingUntilMediaFlowThenReconnectingThenLost) {
  const std::string id = place_active();
  // An answer alone does not end the connecting state; media or the connection has to come up.
  EXPECT_TRUE(calls::CALL_CONNECTING.peek()) << "answered, nothing heard yet";
  auto& peer = *media_.last();
  // Silence before the first media is still connecting, not a loss.
  peer.page_send({{"t", "media_flow"}, {"flowing", false}});
  // Fourteen seconds are one short of the limit for a call without media, so it must still be
  // there.
  clock_.advance(14'000);
  EXPECT_TRUE(std::holds_alternative<states::Active>(CALL_STATE.peek()));
  EXPECT_FALSE(calls::CALL_RECONNECTING.peek());
  peer.page_send({{"t", "media_flow"}, {"flowing", true}});
  veltra::testing::run_until_idle();
  EXPECT_FALSE(calls::CALL_CONNECTING.peek());
  const auto connected_at = std::get<states::Active>(CALL_STATE.peek()).connected_at_ms;
  // The 14 s of waiting are left out of the call's length.
  EXPECT_EQ(connected_at, veltra::wall_clock_unix_ms()) << "the call counts from its first media";

  // The connection drops, then comes back with its media.
  peer.page_send({{"t", "connection_state"}, {"state", "disconnected"}});
  veltra::testing::run_until_idle();
  EXPECT_TRUE(calls::CALL_RECONNECTING.peek());
  // Shorter than the 15 s after which a peer counts as lost.
  clock_.advance(5'000);
  peer.page_send({{"t", "connection_state"}, {"state", "connected"}});
  veltra::testing::run_until_idle();
  EXPECT_FALSE(calls::CALL_RECONNECTING.peek());

  // Media stop for good over a connection still up: no report follows, so
  // 9 s on it reads "Reconnecting…", and 15 s after the stop the call is over.
  clock_.advance(5'000);
  peer.page_send({{"t", "media_flow"}, {"flowing", false}});
  veltra::testing::run_until_idle();
  EXPECT_FALSE(calls::CALL_RECONNECTING.peek()) << "its media came until now, its connection is up";
  // The moment of the stop, taken while the clock stands still. The length of the call is measured
  // up to here.
  const auto lost_at = veltra::wall_clock_unix_ms();
  // Empties the queue, so the hang-up is the only frame left to find.
  sent_frames();
  expect_reconnecting_without_reports();
  // The second that completes 14 + 1 = 15 after the stop.
  clock_.advance(1'000);
  const auto* ended = std::get_if<states::Ended>(&CALL_STATE.peek());
  ASSERT_TRUE(ended);
  EXPECT_EQ(ended->outcome, CallOutcome::failed(std::string(kPeerLostText)));
  // The peer is told even though it seems gone, as it may still be listening.
  EXPECT_EQ(signal_kinds(sent_frames()), (std::vector<int>{kHangup}));
  EXPECT_FALSE(calls::CALL_RECONNECTING.peek());
  EXPECT_TRUE(calls::ENDED_CALL_IDS.peek().contains(id));
  // Two advances of 5 s lie between the first media and the stop. The 15 s of waiting do not
  // count.
  EXPECT_EQ((lost_at - connected_at) / 1000, 10) << "the line counts up to the loss";
  ASSERT_TRUE(veltra::testing::run_until([] { return ends().size() == 1; }, std::chrono::seconds(20)));
  EXPECT_EQ(ends()[0].at("reason"), "failed");
}

// The answer starts a limit of its own: if neither media nor a connection follow, the call ends as
// failed.
TEST_F(CallFlows, AnAnsweredCallWhoseMediaNeverComeEndsAfterFifteenSeconds) {
  const std::string id = place_active();
  clock_.advance(14'000);
  ASSERT_TRUE(std::holds_alternative<states::Active>(CALL_STATE.peek()));
  EXPECT_TRUE(calls::CALL_CONNECTING.peek());
  // 14 s are past already; this second reaches 15.
  clock_.advance(1'000);
  const auto* ended = std::get_if<states::Ended>(&CALL_STATE.peek());
  ASSERT_TRUE(ended) << "not \"Connecting…\" for ever";
  // The text differs from that of a lost peer, since nothing was ever heard.
  EXPECT_EQ(ended->outcome, CallOutcome::failed(std::string(kNoMediaText)));
  EXPECT_EQ(signal_kinds(sent_frames()), (std::vector<int>{kHangup}));
  EXPECT_TRUE(calls::ENDED_CALL_IDS.peek().contains(id));
  EXPECT_FALSE(calls::CALL_CONNECTING.peek());
  ASSERT_TRUE(veltra::testing::run_until([] { return ends().size() == 1; }, std::chrono::seconds(20)));
  EXPECT_EQ(ends()[0].at("reason"), "failed");
  EXPECT_EQ(ends()[0].at("duration_secs"), 0) << "nothing came through: no length";
}

// Silence alone is no proof that a peer is gone. The connection state and the peer's reports are
// what keep such a call alive.
TEST_F(CallFlows, APeerWithoutMicrophoneOrCameraStaysInTheCall) {
  // The peer sends no media at all, yet its connection comes up: the call is through.
  const std::string id = place_active();
  auto& peer = *media_.last();
  // Two seconds before the connection comes up, to see below that they are not counted.
  clock_.advance(2'000);
  peer.page_send({{"t", "connection_state"}, {"state", "connected"}});
  veltra::testing::run_until_idle();
  EXPECT_FALSE(calls::CALL_CONNECTING.peek());
  const auto connected_at = std::get<states::Active>(CALL_STATE.peek()).connected_at_ms;
  EXPECT_EQ(connected_at, veltra::wall_clock_unix_ms()) << "its time counts from the connection";
  // Four times the 15 s limit without any media, with the connection still up.
  clock_.advance(60'000);
  ASSERT_TRUE(std::holds_alternative<states::Active>(CALL_STATE.peek())) << "no loss without media alone";
  EXPECT_FALSE(calls::CALL_RECONNECTING.peek());

  // Its connection drops: reconnecting, and 15 s later it is gone.
  peer.page_send({{"t", "connection_state"}, {"state", "disconnected"}});
  veltra::testing::run_until_idle();
  EXPECT_TRUE(calls::CALL_RECONNECTING.peek());
  // Counted from the drop of the connection and not from the last media, of which there were none.
  clock_.advance(15'000);
  const auto* ended = std::get_if<states::Ended>(&CALL_STATE.peek());
  ASSERT_TRUE(ended);
  EXPECT_EQ(ended->outcome, CallOutcome::failed(std::string(kPeerLostText)));
  ASSERT_TRUE(veltra::testing::run_until([] { return ends().size() == 1; }, std::chrono::seconds(20)));
  EXPECT_EQ(ends()[0].at("reason"), "failed");
  // Neither the 2 s before the connection nor the 15 s after the drop are included.
  EXPECT_EQ(ends()[0].at("duration_secs"), 60) << "the call's own length, up to the loss";
  EXPECT_TRUE(calls::ENDED_CALL_IDS.peek().contains(id));

  // Media flowed, then stopped while the connection stays up. A peer that
  // still sends receiver reports (its camera off, no microphone) is there:
  // never "Reconnecting…", and the call goes on while they come. Once they
  // stop too, it reads "Reconnecting…" 12 s after the last and is gone 15 s
  // after it. One that reports nothing after the stop reads "Reconnecting…"
  // 9 s after it and is gone 15 s after it. Each end reaches the service
  // before the clock moves on: time passed while its request is still on
  // its way would time it out.
  std::size_t ended_calls = 1;
  for (const bool reports : {true, false}) {
    SCOPED_TRACE(reports ? "reports" : "no reports");
    const std::string silent = place_active();
    auto& quiet = *media_.last();
    quiet.page_send({{"t", "connection_state"}, {"state", "connected"}});
    quiet.page_send({{"t", "media_flow"}, {"flowing", true}});
    veltra::testing::run_until_idle();
    // Some seconds of flowing media, so that the stop is a change and not the beginning.
    clock_.advance(5'000);
    quiet.page_send({{"t", "media_flow"}, {"flowing", false}});
    veltra::testing::run_until_idle();
    EXPECT_FALSE(calls::CALL_RECONNECTING.peek()) << "a stop is no loss over a connection still up";
    if (reports) {
      // Twelve rounds of 5 s each: 4 s of quiet, a report, 1 s more. The gap between two reports
      // stays at 5 s, well below the 12 that matter.
      for (int second = 0; second < 60; second += 5) {
        clock_.advance(4'000);
        EXPECT_FALSE(calls::CALL_RECONNECTING.peek()) << second;
        quiet.page_send({{"t", "peer_report"}});
        veltra::testing::run_until_idle();
        EXPECT_FALSE(calls::CALL_RECONNECTING.peek()) << second;
        clock_.advance(1'000);
      }
      // After the last round the latest report is one second old.
      ASSERT_TRUE(std::holds_alternative<states::Active>(CALL_STATE.peek())) << "a minute on, reporting";
      clock_.advance(10'000);  // the reports stopped 11 s ago
      EXPECT_FALSE(calls::CALL_RECONNECTING.peek());
      clock_.advance(1'000);
      EXPECT_TRUE(calls::CALL_RECONNECTING.peek()) << "12 s without a report";
      // 12 + 2 = 14 s after the last report; the step shared by both rounds adds the fifteenth.
      clock_.advance(2'000);
      EXPECT_TRUE(std::holds_alternative<states::Active>(CALL_STATE.peek()));
    } else {
      expect_reconnecting_without_reports();
    }
    clock_.advance(1'000);
    ASSERT_TRUE(std::holds_alternative<states::Ended>(CALL_STATE.peek())) << "15 s after the last sign";
    // The end is recorded for this call's id, so it cannot be mistaken for the one of an earlier
    // round.
    EXPECT_TRUE(veltra::testing::run_until([&] { return calls::ENDED_CALL_IDS.peek().contains(silent); },
                                           std::chrono::seconds(20)));
    ++ended_calls;
    ASSERT_TRUE(
        veltra::testing::run_until([&] { return ends().size() == ended_calls; }, std::chrono::seconds(20)));
    // Puts the state back to Idle for the next call.
    clear_ended_call();
  }

  // A call that carried media tells the service its own length, up to the loss.
  place_active();
  media_.last()->page_send({{"t", "media_flow"}, {"flowing", true}});
  veltra::testing::run_until_idle();
  // Nine seconds of media, which is the length expected below.
  clock_.advance(9'000);
  media_.last()->page_send({{"t", "media_flow"}, {"flowing", false}});
  veltra::testing::run_until_idle();
  // The whole wait in one step, since the stages in between were checked above.
  clock_.advance(15'000);
  ASSERT_TRUE(std::holds_alternative<states::Ended>(CALL_STATE.peek()));
  // The fourth end: one from the first call, two from the rounds and this one.
  ASSERT_TRUE(veltra::testing::run_until([] { return ends().size() == 4; }, std::chrono::seconds(20)));
  EXPECT_EQ(ends()[3].at("duration_secs"), 9);
}

// The hang-up has to work although the session is removed right after it.
TEST_F(CallFlows, SignOutHangsUpALiveCall) {
  place_active();
  hang_up_before_sign_out();
  EXPECT_EQ(std::get<states::Ended>(CALL_STATE.peek()).outcome.kind, CallOutcome::Kind::HungUp);
  EXPECT_TRUE(sent_command(*media_.last(), {{"cmd", "close"}}));
  // The peer hears of it while the realtime channel is still there to carry the frame.
  EXPECT_EQ(signal_kinds(sent_frames()), (std::vector<int>{kHangup}));
  // The session goes right after; the end asked for before still reaches the service.
  app_client_store::remove_value(local_store::kAccountSessionKey);
  // The request is sent in the background and may reach the service after the session's removal.
  ASSERT_TRUE(veltra::testing::run_until([] { return ends().size() == 1; }, std::chrono::seconds(20)));
  EXPECT_EQ(ends()[0].at("reason"), "hangup");
}

// Covers the room of a group call: how streams, the stream map and the roster work together to
// seat the tiles, and how mutes and leaving change them.
TEST_F(CallFlows, GroupStartConnectsToTheRoomAndSeatsTracks) {
  flow(place_call(kGroup, "General", true, false));
  const auto* outgoing = std::get_if<states::Outgoing>(&CALL_STATE.peek());
  ASSERT_TRUE(outgoing);
  // Given by the service with the start, and needed below to address the frames to this room.
  const std::string room = outgoing->info.room_id;
  EXPECT_FALSE(room.empty());
  // Remembered by channel, so the channel can offer the running call for joining.
  EXPECT_EQ(calls::ACTIVE_GROUP_CALLS.peek().at(kGroup), outgoing->info.call_id);
  EXPECT_EQ(media_.configs()[0].kind, "sfu");
  EXPECT_EQ(signal_kinds(sent_frames()), (std::vector<int>{kRoomOffer}));

  // The roster seats account 5 at slot 4; a stream of an unknown account takes the lowest free slot.
  wire::CallRoster roster;
  roster.set_channel_id(kGroup);
  // The roster alone creates no tile. It supplies slots and mutes for accounts whose streams
  // arrive.
  roster.set_count(2);
  roster.set_cap(16);
  auto* seat = roster.add_seats();
  seat->set_account("tavikaccountid5");
  seat->set_slot(4);
  seat->set_audio_muted(false);
  calls::handle_call_roster(roster);
  wire::CallFrame map;
  map.mutable_call_stream_map()->set_sfu_room(room);
  // "mid" is the link between a track and its account: tracks with mid "1" belong to account 5,
  // while "9" has no entry.
  map.mutable_call_stream_map()->set_mid("1");
  map.mutable_call_stream_map()->set_account("tavikaccountid5");
  calls::handle_call_frame(map);
  media_.last()->page_send({{"t", "track"}, {"mid", "1"}, {"kind", "audio"}, {"streamId", "s5"}});
  // The second track of the same stream joins the tile of the first, so three tracks make two
  // remote tiles.
  media_.last()->page_send({{"t", "track"}, {"mid", "1"}, {"kind", "video"}, {"streamId", "s5"}});
  media_.last()->page_send({{"t", "track"}, {"mid", "9"}, {"kind", "audio"}, {"streamId", "s9"}});
  veltra::testing::run_until_idle();
  const auto& tiles = calls::CALL_PARTICIPANTS.peek();
  ASSERT_EQ(tiles.size(), 3u);
  EXPECT_EQ(tiles[1].element_id, call_tile_id("s5"));
  EXPECT_EQ(tiles[1].account_id, "tavikaccountid5");
  EXPECT_EQ(tiles[1].display_name, "Participant") << "profile not cached yet";
  // The slot from the roster is used and not the next free one.
  EXPECT_EQ(tiles[1].slot, 4u);
  EXPECT_FALSE(tiles[1].muted);
  EXPECT_FALSE(tiles[1].camera_off) << "its video came";
  // Slot 0 is the own tile's and 4 is taken by account 5, so the lowest free one is 1.
  EXPECT_EQ(tiles[2].slot, 1u) << "0 is the own tile's";
  EXPECT_FALSE(tiles[2].muted) << "an unknown account";

  // A mute for another room changes nothing; this room's mutes the tile and the roster.
  wire::CallFrame mute;
  mute.mutable_call_mute_state_changed()->set_sfu_room("room-elsewhere");
  mute.mutable_call_mute_state_changed()->set_account("tavikaccountid5");
  mute.mutable_call_mute_state_changed()->set_muted(true);
  calls::handle_call_frame(mute);
  EXPECT_FALSE(calls::CALL_PARTICIPANTS.peek()[1].muted);
  // The roster's own list of mutes is separate from the tile, and both must ignore the other room.
  EXPECT_FALSE(calls::CALL_ROSTER_MUTED.peek().at(kGroup)[0].second);
  mute.mutable_call_mute_state_changed()->set_sfu_room(room);
  calls::handle_call_frame(mute);
  EXPECT_TRUE(calls::CALL_PARTICIPANTS.peek()[1].muted);
  // The list is kept up to date as well, so that a tile created later starts with the right mute.
  EXPECT_TRUE(calls::CALL_ROSTER_MUTED.peek().at(kGroup)[0].second);

  // Account 5 leaves: the next roster has no seat for it, and its tile goes.
  roster.clear_seats();
  // The count must fit the seats: one member remains and no seats are named.
  roster.set_count(1);
  calls::handle_call_roster(roster);
  // The own tile and s9 are left.
  ASSERT_EQ(calls::CALL_PARTICIPANTS.peek().size(), 2u);
  EXPECT_EQ(calls::CALL_PARTICIPANTS.peek()[1].element_id, call_tile_id("s9")) << "an unmapped stream stays";

  // A roster with count 0 empties the channel's entries and its running call.
  roster.set_count(0);
  calls::handle_call_roster(roster);
  EXPECT_FALSE(calls::CALL_ROSTER_COUNTS.peek().contains(kGroup));
  EXPECT_FALSE(calls::CALL_ROSTER_SLOTS.peek().contains(kGroup));
  EXPECT_FALSE(calls::CALL_ROSTER_MUTED.peek().contains(kGroup));
  EXPECT_FALSE(calls::ACTIVE_GROUP_CALLS.peek().contains(kGroup));
  // The stream map still assigns mid "1" to account 5, which has no seat any more, so the tile
  // starts muted.
  media_.last()->page_send({{"t", "track"}, {"mid", "1"}, {"kind", "audio"}, {"streamId", "s6"}});
  veltra::testing::run_until_idle();
  EXPECT_TRUE(calls::CALL_PARTICIPANTS.peek().back().muted) << "no seat: muted";
  // Slots 0 and 1 are taken, and 4 became free with its tile, so the new one gets 2.
  EXPECT_EQ(calls::CALL_PARTICIPANTS.peek().back().slot, 2u);

  // Another member hanging up leaves this call running.
  calls::handle_call_signal_frame(signal_of("call_hangup", current_call_id().value_or("")));
  veltra::testing::run_until_idle();
  // The signal bears the id of this very call, which in a group is shared, so the id alone must
  // not end it.
  EXPECT_TRUE(calls::live_call_info(CALL_STATE.peek()) != nullptr);

  hang_up_call();
  // The hang-up comes first, then the room's leave that closing the active relay peer sends.
  EXPECT_EQ(signal_kinds(sent_frames()), (std::vector<int>{kHangup, kRoomLeave}));
  veltra::testing::run_until_idle();
  EXPECT_EQ(requests("/v1/calls/end"), 0u) << "a group call sends no end request";
}

// After an interruption the room no longer knows this member. The test runs the rejoin for a group
// call, for a direct call without a room, and for a 1:1 call on the relay.
TEST_F(CallFlows, ARelayCallRejoinsItsRoomWhenTheRealtimeSessionComesBack) {
  flow(place_call(kGroup, "General", true, false));
  // The room before the interruption; the new offer has to name the same one.
  const std::string room = std::get<states::Outgoing>(CALL_STATE.peek()).info.room_id;
  media_.last()->page_send({{"t", "track"}, {"mid", "1"}, {"kind", "audio"}, {"streamId", "s1"}});
  veltra::testing::run_until_idle();
  ASSERT_EQ(calls::CALL_PARTICIPANTS.peek().size(), 2u);
  // Held on to, because last() will be the new peer.
  const auto old = media_.last();
  sent_frames();
  // The user is muted and has no tracks to carry over, which is why media_ready reports neither
  // device.
  media_.on_open([](FakeScript& peer) {
    peer.page_send({{"t", "media_ready"}, {"audio", false}, {"video", false}});
    peer.page_send({{"t", "local_offer"}, {"sdp", "rejoin-offer"}});
  });
  flow(rejoin_relay_room_flow());
  EXPECT_TRUE(sent_command(*old, {{"cmd", "detach"}})) << "its tracks move on";
  EXPECT_EQ(media_.configs().back().kind, "sfu");
  // The old peer's tracks are moved over, so no capture is requested.
  EXPECT_EQ(commands(*media_.last()), (std::vector<std::string>{"transplantTracks", "createOffer"}));
  EXPECT_EQ(signal_kinds(sent_frames()), (std::vector<int>{kRoomOffer, kRoomMute}))
      << "an offer to the same room, no leave: the room let the old session go";
  ASSERT_TRUE(CALL_RUNTIME->active_peer);
  EXPECT_EQ(CALL_RUNTIME->active_peer->address, room);
  // Only the own tile stays. The stream ids of the old connection mean nothing to the new one.
  EXPECT_EQ(calls::CALL_PARTICIPANTS.peek().size(), 1u) << "the others come back with their streams";

  // A direct call has no room to rejoin.
  hang_up_call();
  place_active();
  // The number of peers is compared, since a rejoin would open another one.
  const auto peers = media_.peers().size();
  flow(rejoin_relay_room_flow());
  EXPECT_EQ(media_.peers().size(), peers);

  // A 1:1 call moved to the relay rejoins as it came: its two tiles stay, and
  // the room hears that its microphone sends.
  media_.last()->page_send({{"t", "connection_state"}, {"state", "failed"}});
  ASSERT_TRUE(veltra::testing::run_until(
      [&] { return CALL_RUNTIME->active_peer && CALL_RUNTIME->active_peer->relay; },
      std::chrono::seconds(20)));
  // The room the service gave for the move, to compare with the one named after the rejoin.
  const std::string fallback_room = CALL_RUNTIME->active_peer->address;
  const auto tiles = calls::CALL_PARTICIPANTS.peek().size();
  sent_frames();
  flow(rejoin_relay_room_flow());
  // The peer is opened again as the kind it was, not as one for a group call.
  EXPECT_EQ(media_.configs().back().kind, "sfufallback");
  const auto frames = sent_frames();
  ASSERT_EQ(signal_kinds(frames), (std::vector<int>{kRoomOffer, kRoomMute}));
  EXPECT_EQ(frames[1].call_frame().call_mute_state().sfu_room(), fallback_room);
  EXPECT_FALSE(frames[1].call_frame().call_mute_state().muted());
  // A 1:1 call has fixed tiles for both sides, so unlike the group's they survive the rejoin.
  EXPECT_EQ(calls::CALL_PARTICIPANTS.peek().size(), tiles);
}

// Rejoining a call that was started a while ago must not count that time against the ring limit.
TEST_F(CallFlows, AJoinRingsFromItsOwnStart) {
  flow(place_call(kGroup, "General", true, false));
  const std::string id = current_call_id().value_or("");
  hang_up_call();
  // More than the 60 s of the limit, so a start time left from the first call would end the join
  // at once.
  clock_.advance(90'000);
  flow(join_call(id, kGroup, "General", CallMode::VoiceGroup));
  ASSERT_TRUE(std::holds_alternative<states::Outgoing>(CALL_STATE.peek()));
  EXPECT_EQ(calls::CALL_RING_STARTED_AT_MS.peek(), veltra::wall_clock_unix_ms())
      << "not the earlier call's ring, which the one-minute limit would end at once";
}

// Twenty streams arrive, but with the own tile the surface holds 16, so 15 of them get one.
TEST_F(CallFlows, RelayTilesStopAtSixteen) {
  flow(place_call(kGroup, "General", true, false));
  // Each stream has its own id and mid, so none of them is merged into an existing tile.
  for (int i = 0; i < 20; ++i)
    media_.last()->page_send({{"t", "track"},
                              {"mid", std::to_string(i)},
                              {"kind", "audio"},
                              {"streamId", "s" + std::to_string(i)}});
  veltra::testing::run_until_idle();
  EXPECT_EQ(calls::CALL_PARTICIPANTS.peek().size(), 16u);
}

// A local candidate goes to the other party through the call's channel, with the fields that
// WebRTC needs to place it.
TEST_F(CallFlows, LocalCandidatesAreForwardedByTheirPeersAddress) {
  place_direct();
  sent_frames();
  // An empty candidate marks the end of gathering and carries no address to pass on.
  media_.last()->page_send({{"t", "ice_candidate"}, {"candidate", ""}});
  media_.last()->page_send(
      {{"t", "ice_candidate"}, {"candidate", "c1"}, {"sdpMid", "0"}, {"sdpMLineIndex", 0}});
  veltra::testing::run_until_idle();
  const auto frames = sent_frames();
  ASSERT_EQ(signal_kinds(frames), (std::vector<int>{kIce})) << "an empty candidate sends nothing";
  const auto& ice = frames[0].call_signal_frame().ice_candidate();
  EXPECT_EQ(ice.candidate(), "c1");
  EXPECT_EQ(ice.sdp_mid(), "0");
  EXPECT_EQ(ice.sdp_mline_index(), 0u);
  // Zero is also the default of the field, so the test asks whether it was set at all.
  EXPECT_TRUE(ice.has_sdp_mline_index());
}

}  // namespace
}  // namespace tavik::call_engine
