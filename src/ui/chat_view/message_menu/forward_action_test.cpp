// Forwarding against the stand-in: what each answer counts as, the toast and
// the notice the task leaves, the sheet's send (own notes, pick order, the
// closed view), and the tables of targets and channel rows the sheet shows.
#include "src/ui/chat_view/message_menu/forward_action.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "src/ui/body_markers/forward_header.h"
#include "src/ui/chat_list/channel_service/member_roles_reconcile.h"
#include "src/ui/chat_list/chat_list_stores/pin_stores.h"
#include "src/ui/chat_list/group_channels_cache/group_channels_cache.h"
#include "src/ui/chat_local/chat_cache.h"
#include "src/ui/chat_local/dm_chat_ids.h"
#include "src/ui/chat_messages_api/outbox.h"
#include "src/ui/chat_messages_api/request_pipeline.h"
#include "src/ui/chat_messages_api/service_urls.h"
#include "src/ui/chat_messages_api/testing/send_path_fixture.h"
#include "src/ui/chat_view/message_menu/forward_targets.h"
#include "src/ui/chat_view/message_menu/testing/message_menu_probe.h"
#include "src/ui/contact_card/friend_state/blocked_users.h"
#include "src/ui/groups_api/group_lists.h"
#include "src/ui/groups_api/server_group_ids.h"
#include "src/ui/state/group_members/role_state.h"
#include "src/ui/state/identity/identity.h"
#include "src/ui/state/inbound_dm_records/received_dm_channels.h"
#include "src/ui/state/le_mode/le_mode.h"
#include "veltra/testing/run.h"
#include "veltra/testing/test_dom.h"

namespace tavik::chat_view {
namespace {

using nlohmann::json;
using testing::probed_menu;
using veltra::testing::TestDom;

constexpr const char* kViewed = "app-dm:tavikaccountid7-tavikaccountid8";
constexpr const char* kDm = "app-dm:tavikaccountid7-tavikaccountid9";
constexpr const char* kGeneral = "0b1f3c9e-4a55-4f8e-9a66-2b7c1d2e3f40";
constexpr const char* kRandom = "1c2f3c9e-4a55-4f8e-9a66-2b7c1d2e3f41";

testing::MessageMenuProbeProps props() {
  testing::MessageMenuProbeProps p;
  p.chat_id = kViewed;
  p.title = "Eight";
  return p;
}

// Sends go through the client's own send path to the test service. The helpers script its answers,
// pick chats in the sheet's state, and run the loop until a toast shows.
class ForwardTest : public api::SendPathTest {
 protected:
  // These stores are shared by the whole process, so pins, groups or blocked users left here would
  // change the targets the next test sees. The probe's references go first, the base fixture last.
  void TearDown() override {
    probed_menu.reset();
    testing::probed_props.reset();
    chat_list::PIN_OVERRIDES.set({});
    chat_list::GROUP_CHANNELS_CACHE.set({});
    groups_api::USER_GROUPS.set({});
    inbound_dm_records::RECEIVED_DM_CHANNELS.set({});
    friend_state::BLOCKED_USERS.set({});
    api::SendPathTest::TearDown();
  }
  // Valid only once a TestDom has rendered the probe, which fills `probed_menu`.
  static const MessageMenuState& state() { return *probed_menu; }
  static std::size_t requests() { return stand_in().requests("chat_api", "/v1/messages").size(); }
  // Looks for the text as a JSON string in the scripts this DOM has run. The quotes belong to the
  // search, so "Forwarded" does not match "Forwarded to 1". A new TestDom starts without the
  // toasts of an earlier one.
  static bool toasted(TestDom& dom, std::string_view text) {
    for (const auto& script : dom.document().scripts()) {
      if (script->source().find(json(std::string(text)).dump()) != std::string::npos) return true;
    }
    return false;
  }
  // Adds the path and method, so that the scripted answer hits a message post and not, say, the
  // request for /v1/me.
  static void fault(json answer) {
    answer["path"] = "/v1/messages";
    answer["method"] = "POST";
    // A lost connection is lost on the client's one retry as well.
    answer["count"] = answer.value("action", "") == "close" ? 2 : 1;
    stand_in().add_fault(answer);
  }
  // Opens the sheet on a message and picks the chats, in this order.
  static void pick(TestDom& dom, const std::vector<ForwardPick>& picks) {
    // Origin and id are both given, so the body sent is "hello" plus a forward line ending in
    // "|42". Opening clears older picks, so it has to come before the toggles.
    open_forward_sheet(state(), {.text = "hello", .origin = kViewed, .message_id = 42, .opened_ms = 0});
    for (const ForwardPick& p : picks) toggle_forward_pick(state(), p);
    dom.settle();
  }
  // Sends and runs the loop until the toast shows.
  static void send_and_settle(TestDom& dom, std::string_view toast,
                              const veltra::Callback<conversation::SelfNote>& send_self_note = {}) {
    on_forward_send(state(), send_self_note);
    // The service's answer needs the event loop, the view's timers need dom.advance, so the two
    // take turns. Forty rounds of at most 500 ms bound the wait at about 20 seconds.
    for (int round = 0; round < 40 && !toasted(dom, toast); ++round) {
      veltra::testing::run_until([&] { return toasted(dom, toast); }, std::chrono::milliseconds(500));
      dom.advance(300);
    }
    EXPECT_TRUE(toasted(dom, toast)) << toast;
    dom.settle();
  }
};

ForwardPick chat(std::string id, std::string label) {
  return {
      .kind = ForwardPick::Kind::Chat, .chat_id = std::move(id), .label = std::move(label), .group_id = {}};
}

TEST(ForwardTally, EachAnswerCountsAsSentQueuedOrAFailureLine) {
  using Kind = api::SendChatError::Kind;
  struct Case {
    api::SendChatResult result;
    ForwardTally expected;
  };
  // Wraps an error as a failed result, to keep the rows of the table short.
  const auto err = [](api::SendChatError e) { return api::SendChatResult(std::unexpected(std::move(e))); };
  // Kind::Other appears three times because its status decides: 429 and 503 are queued, 404 is a
  // failure. A malformed response stands for the kinds that share the general line.
  const std::vector<Case> cases = {
      {api::SentMessage{.message_id = 1, .chat_id = "c"}, {.sent = 1, .queued = 0, .failures = {}}},
      {err(api::SendChatError::of(Kind::Duplicate)), {.sent = 1, .queued = 0, .failures = {}}},
      {err(api::SendChatError::of(Kind::Network)), {.sent = 0, .queued = 1, .failures = {}}},
      {err(api::SendChatError::other(429)), {.sent = 0, .queued = 1, .failures = {}}},
      {err(api::SendChatError::other(503)), {.sent = 0, .queued = 1, .failures = {}}},
      {err(api::SendChatError::other(404)), {.sent = 0, .queued = 0, .failures = {"X failed"}}},
      {err(api::SendChatError::of(Kind::Forbidden)), {.sent = 0, .queued = 0, .failures = {"X blocked you"}}},
      {err(api::SendChatError::of(Kind::MemberMuted)),
       {.sent = 0, .queued = 0, .failures = {"you're muted in X"}}},
      {err(api::SendChatError::of(Kind::ChannelArchived)),
       {.sent = 0, .queued = 0, .failures = {"X is read-only"}}},
      {err(api::SendChatError::of(Kind::BadChannel)),
       {.sent = 0, .queued = 0, .failures = {"X doesn't allow this"}}},
      {err(api::SendChatError::of(Kind::MalformedResponse)),
       {.sent = 0, .queued = 0, .failures = {"X failed"}}},
  };
  for (const Case& c : cases) {
    ForwardTally tally;
    tally_forward(tally, "X", c.result);
    // The comparison covers both counts and the lines, so an answer that is also counted in a
    // second place fails.
    EXPECT_EQ(tally, c.expected);
  }
}

TEST(ForwardTally, Toasts) {
  struct Case {
    ForwardTally tally;
    std::uint32_t total;
    std::optional<std::string> toast;
  };
  // The sixth row has total 2 but one sent: a failure forces the counting form, where "Forwarded
  // to 2 chats" would be untrue. The last row leaves the message to the notice.
  const std::vector<Case> cases = {
      {{.sent = 1, .queued = 0, .failures = {}}, 1, "Forwarded"},
      {{.sent = 3, .queued = 0, .failures = {}}, 3, "Forwarded to 3 chats"},
      {{.sent = 0, .queued = 1, .failures = {}}, 1, "Queued \u2014 will send when online"},
      {{.sent = 0, .queued = 2, .failures = {}}, 2, "2 queued \u2014 will send when online"},
      {{.sent = 1, .queued = 1, .failures = {}}, 2, "Forwarded to 1, 1 queued"},
      {{.sent = 1, .queued = 0, .failures = {"a"}}, 2, "Forwarded to 1"},
      {{.sent = 0, .queued = 0, .failures = {"a"}}, 1, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(forward_toast_text(c.tally, c.total), c.toast);
  EXPECT_EQ(forward_notice_text({.sent = 0, .queued = 0, .failures = {"a", "b"}}),
            "Couldn\u2019t forward \u2014 a, b");
  EXPECT_EQ(forward_notice_text({.sent = 1, .queued = 0, .failures = {}}), std::nullopt);
}

TEST(ForwardText, NamesTheSourceOnlyWhereARecipientCanFindIt) {
  const struct {
    const char* text;
    const char* origin;
    std::int64_t id;
    const char* body;
  } cases[] = {
      {"hello", kViewed, 42, "hello\n[fwd:app-dm:tavikaccountid7-tavikaccountid8|42]"},
      {"hello\n[fwd:self|3]", kViewed, 42, "hello\n[fwd:app-dm:tavikaccountid7-tavikaccountid8|42]"},
      {"hello", "", 42, "hello"},                // no chat a recipient knows
      {"hello", kViewed, 0, "hello"},            // not sent yet: no server id
      {"hello\n[fwd:home|77]", "", 0, "hello"},  // an earlier forward line is dropped all the same
  };
  for (const auto& c : cases) EXPECT_EQ(forwarded_text(c.text, c.origin, c.id), c.body) << c.text;
}

TEST_F(ForwardTest, AnAcceptedForwardShowsInItsChatAtOnce) {
  TestDom dom(testing::MessageMenuProbe, props());
  pick(dom, {chat(kDm, "Nine")});
  send_and_settle(dom, "Forwarded");
  const auto stored = chat_local::load_cached_chat_messages(kDm);
  ASSERT_TRUE(stored);
  // One record, not two: the answer settles the copy already shown instead of adding another.
  ASSERT_EQ(stored->size(), 1u);
  const wire::ChatMessage& copy = stored->front();
  EXPECT_EQ(copy.text(), body_markers::forward_body("hello", kViewed, 42));
  EXPECT_TRUE(copy.is_outgoing());
  // The copy has no server id while its send is under way, so a positive one shows that the answer
  // reached it.
  EXPECT_GT(copy.server_message_id(), 0);
}

TEST_F(ForwardTest, OwnNotesGoToTheCallbackAndShowInTheNotesChatAtOnce) {
  TestDom dom(testing::MessageMenuProbe, props());
  std::vector<conversation::SelfNote> notes;
  // Stands where the chat view's note sender would be and just collects the notes, so nothing goes
  // on to the service.
  const veltra::Callback<conversation::SelfNote> send_self_note = [&](conversation::SelfNote note) {
    notes.push_back(std::move(note));
  };
  pick(dom, {{.kind = ForwardPick::Kind::Self, .chat_id = "self", .label = "Me", .group_id = {}}});
  // The toast comes from a task without targets: one note delivered of a total of one gives
  // "Forwarded".
  send_and_settle(dom, "Forwarded", send_self_note);
  const std::string body = body_markers::forward_body("hello", kViewed, 42);
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0].text, body);
  EXPECT_EQ(requests(), 0u) << "the note sender sends it";
  // The notes chat holds the copy under the nonce it is sent with, so the
  // service's copy takes its place.
  const auto stored = chat_local::load_cached_chat_messages(*chat_local::self_notes_chat_id());
  ASSERT_TRUE(stored);
  ASSERT_EQ(stored->size(), 1u);
  EXPECT_EQ(stored->front().text(), body);
  EXPECT_FALSE(notes[0].nonce.empty());
  // Equal nonces are what lets the service's copy replace this record; with different ones the
  // note would appear twice.
  EXPECT_EQ(stored->front().client_nonce(), notes[0].nonce);
  EXPECT_TRUE(stored->front().is_outgoing());
  // Sending closes the sheet, which clears the request as well as the picks.
  EXPECT_FALSE(state().forward_request.peek());
  EXPECT_FALSE(state().forward_picks.peek());
}

// A copy shows in its chat before its answer, as a typed message does; one
// the outbox keeps stays there unsent, one refused for good says so, and one
// the chat does not take goes.
TEST_F(ForwardTest, ACopyShowsBeforeItsAnswerAndTheAnswerSettlesIt) {
  struct Case {
    const char* name;
    json fault;
    bool stays;
    bool refused;
  };
  const std::vector<Case> cases = {
      {"offline", {{"action", "close"}}, true, false},
      {"gone", {{"status", 404}}, true, true},
      {"blocked", {{"status", 403}, {"body", {{"error", "blocked"}}}}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The rounds share one service, outbox and stored chat. A copy still queued for this chat
    // would hold the next send back, and a stored one would spoil the counts of records below.
    stand_in().reset();
    api::OUTBOX.set(api::OutboxList{});
    chat_local::save_chat_messages_local(kDm, {});
    TestDom dom(testing::MessageMenuProbe, props());
    json held = c.fault;
    // The delay opens a gap between the request's arrival and its answer, in which the copy can be
    // looked at unsettled.
    held["delay_ms"] = 400;
    fault(held);
    pick(dom, {chat(kDm, "Nine")});
    // Sent directly and not through send_and_settle, which would return only after the toast and
    // so miss the state in between.
    on_forward_send(state(), {});
    ASSERT_TRUE(veltra::testing::run_until([] { return requests() > 0; }, std::chrono::seconds(20)));
    auto stored = chat_local::load_cached_chat_messages(kDm);
    ASSERT_TRUE(stored && stored->size() == 1u) << "shown while the send is on its way";
    EXPECT_EQ(stored->front().text(), body_markers::forward_body("hello", kViewed, 42));
    // No server id yet, which proves that the record was not written by the answer.
    EXPECT_FALSE(stored->front().has_server_message_id());
    // Kept now because the outbox is asked about this nonce after the answer.
    const std::string nonce = stored->front().client_nonce();
    // The offline case ends in a toast. The two refusals have nothing sent or queued, so they give
    // no toast and are seen by their notice.
    const auto answered = [&] {
      return toasted(dom, "Queued \u2014 will send when online") || state().forward_notice.peek().has_value();
    };
    for (int round = 0; round < 40 && !answered(); ++round) {
      veltra::testing::run_until(answered, std::chrono::milliseconds(500));
      dom.advance(300);
    }
    ASSERT_TRUE(answered());
    stored = chat_local::load_cached_chat_messages(kDm);
    ASSERT_TRUE(stored);
    // The blocked copy is gone from the chat; the offline one and the one refused with 404 remain.
    ASSERT_EQ(stored->size(), c.stays ? 1u : 0u);
    if (!c.stays) continue;
    EXPECT_FALSE(stored->front().has_server_message_id());
    // Offline, the nonce is in the outbox and the record has no failure text. After the 404 it is
    // the other way round.
    EXPECT_EQ(api::outbox_has(nonce), !c.refused);
    EXPECT_EQ(stored->front().send_failure().empty(), !c.refused);
    if (c.refused) continue;
    // A send that lost its connection goes again by itself a second after its failure, whose
    // answer may still be on its way.
    const auto sent = [&] { return !api::outbox_has(nonce); };
    for (int round = 0; round < 40 && !sent(); ++round) {
      dom.advance(500);
      veltra::testing::run_until(sent, std::chrono::milliseconds(500));
    }
    EXPECT_TRUE(sent());
  }
}

TEST_F(ForwardTest, TheAnswersOfTheStandInInPickOrder) {
  struct Case {
    const char* name;
    std::vector<json> faults;  // for the first, second, ... send
    const char* toast;
    std::optional<std::string> notice;
    // A send that lost its pooled connection goes once more on a new one;
    // the next send starts on a new connection too.
    std::size_t requests;
  };
  // The counts add up by send. "Offline and sent" has two requests for the lost send and one for
  // the next, 3 in all. "Both offline" has two and then one, as the second send starts on a new
  // connection and is not repeated. The other rows have one request per target, 2.
  const std::vector<Case> cases = {
      {"offline and sent", {{{"action", "close"}}}, "Forwarded to 1, 1 queued", std::nullopt, 3},
      {"both offline",
       {{{"action", "close"}}, {{"action", "close"}}},
       "2 queued \u2014 will send when online",
       std::nullopt,
       3},
      {"busy and sent", {{{"status", 429}}}, "Forwarded to 1, 1 queued", std::nullopt, 2},
      {"muted and sent",
       {{{"status", 403}, {"body", {{"error", "member_muted"}, {"message", "Muted."}}}}},
       "Forwarded to 1",
       "Couldn\u2019t forward \u2014 you're muted in Garden Club #general",
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestDom dom(testing::MessageMenuProbe, props());
    // No fault or queued copy of the case before is left (a copy still
    // queued for a chat holds that chat's next send back), and the first
    // send goes on a pooled connection, as in a running program.
    stand_in().reset();
    api::OUTBOX.set(api::OutboxList{});
    ASSERT_TRUE(run(api::send_authorized(api::ApiCall{api::HttpMethod::Get, api::api_url("/v1/me"), {}, {}},
                                         api::ObserveSend::No)));
    // Scripted answers are used up in order, and the channel is picked first, so it gets the first
    // one.
    for (const json& f : c.faults) fault(f);
    // Taken just before the sends, so that the difference below counts this case's requests and no
    // earlier ones.
    const std::size_t before = requests();
    // The label is what the notice quotes, so the muted case expects "Garden Club #general" word
    // for word.
    pick(dom, {{.kind = ForwardPick::Kind::Channel,
                .chat_id = kGeneral,
                .label = "Garden Club #general",
                .group_id = "g1"},
               chat(kDm, "Nine")});
    send_and_settle(dom, c.toast);
    EXPECT_EQ(requests() - before, c.requests);
    // A queued copy is no refusal: in those cases the notice stays unset.
    EXPECT_EQ(state().forward_notice.peek(), c.notice);
    // The copy the busy service refused goes again by itself after its
    // back-off, before the next case.
    dom.advance(2000);
    EXPECT_TRUE(veltra::testing::run_until(
        [] {
          return std::ranges::none_of(api::OUTBOX.peek().entries,
                                      [](const store::OutboxEntry& e) { return e.has_retry_at_ms(); });
        },
        std::chrono::seconds(20)));
  }
}

TEST_F(ForwardTest, TheViewClosedFirstLeavesTheNoticeUnwritten) {
  // Held in an optional so that the view can be destroyed in the middle of the test.
  std::optional<TestDom> dom(std::in_place, testing::MessageMenuProbe, props());
  // The delay keeps the refusal back, so that it comes when the view is already gone.
  fault({{"status", 403}, {"body", {{"error", "member_muted"}, {"message", "Muted."}}}, {"delay_ms", 500}});
  pick(*dom, {chat(kGeneral, "G")});
  on_forward_send(state(), {});
  // Copied before the reset, since state() goes through `probed_menu`, which is about to be
  // emptied.
  const auto notice = state().forward_notice;
  dom.reset();
  probed_menu.reset();
  // A second view takes the first one's place and fills `probed_menu` again; its own notice must
  // stay empty too.
  TestDom other(testing::MessageMenuProbe, props());
  ASSERT_TRUE(veltra::testing::run_until([] { return requests() > 0; }, std::chrono::seconds(20)));
  for (int round = 0; round < 10; ++round) {
    // The condition is never true, so each round runs the loop for its full 50 ms. There is no
    // event to wait for when the point is that nothing gets written.
    veltra::testing::run_until([] { return false; }, std::chrono::milliseconds(50));
    other.advance(300);
  }
  // The first view's signal died with it, so the task had to ask alive() before writing the
  // refusal.
  EXPECT_FALSE(notice.alive());
  EXPECT_FALSE(probed_menu->forward_notice.peek());
}

wire::ChannelRecord channel(std::string id, std::string name) {
  wire::ChannelRecord r;
  r.set_channel_uuid(std::move(id));
  r.set_group_id("g1");
  r.set_name(std::move(name));
  return r;
}

// Replaces the whole cache, so "g1" is the one group with channels afterwards.
void cache_channels(std::vector<wire::ChannelRecord> records) {
  chat_list::GroupChannelsCacheMap cache;
  auto& list = (*cache.mutable_entries())["g1"];
  for (auto& r : records) *list.add_entries() = std::move(r);
  chat_list::GROUP_CHANNELS_CACHE.set(std::move(cache));
}

TEST_F(ForwardTest, TargetsArePinnedChatsOtherThanTheViewedOneInThreeRuns) {
  wire::UserGroupRecord named;
  named.set_id("g1");
  named.set_name("Garden Club");
  // Has an id but no name, to bring out the "Unnamed group" title.
  wire::UserGroupRecord blank;
  blank.set_id("g2");
  wire::UserGroupRecord unpinned;
  unpinned.set_id("g3");
  unpinned.set_name("Quiet");
  groups_api::USER_GROUPS.set({named, blank, unpinned});
  inbound_dm_records::ReceivedDmRecord dm;
  dm.set_chat_id(kDm);
  dm.set_last_body("hi");
  inbound_dm_records::ReceivedDmRecord viewed;
  viewed.set_chat_id(kViewed);
  viewed.set_last_body("hi");
  inbound_dm_records::RECEIVED_DM_CHANNELS.set({dm, viewed});
  // "g3" is left out, so being a member is not enough to be offered. The viewed chat is pinned, so
  // its absence below is due to its being viewed.
  chat_list::PIN_OVERRIDES.set({{"g1", true}, {"g2", true}, {kDm, true}, {kViewed, true}});

  std::vector<std::string> titles;
  for (const ForwardTarget& t : forward_targets(kViewed)) titles.push_back(t.chat_id + "=" + t.title);
  // Own notes, two groups and one direct chat. The indexes below rely on this order of the three
  // runs.
  ASSERT_EQ(titles.size(), 4u);
  // Only the id is compared; the title of the notes row is not this test's concern.
  EXPECT_EQ(titles[0].substr(0, 5), "self=");
  EXPECT_EQ(titles[1], "g1=Garden Club");
  EXPECT_EQ(titles[2], "g2=Unnamed group");
  EXPECT_EQ(titles[3], std::string(kDm) + "=Direct message");

  // Account 9 is the peer in kDm, so that row goes and four become three.
  friend_state::BLOCKED_USERS.set({"tavikaccountid9"});
  EXPECT_EQ(forward_targets(kViewed).size(), 3u) << "a blocked peer is not offered";

  chat_list::PIN_OVERRIDES.set({});
  // Without pins the own notes are what is left, and here they are the viewed chat.
  EXPECT_EQ(forward_targets("self").size(), 0u) << "nothing pinned but the viewed chat";

  chat_list::PIN_OVERRIDES.set({{"g1", true}});
  // "g1" is pinned and the own notes would be offered as well, yet with this flag set the list is
  // empty.
  le_mode::LE_SESSION_ACTIVE.set(true);
  EXPECT_TRUE(forward_targets(kViewed).empty());
  // Set back by hand, as the fixture's TearDown above does not touch this flag.
  le_mode::LE_SESSION_ACTIVE.set(false);
}

// Makes the signed-in account a member of "g1" with these roles: the group is noted as known to
// the server, the roles are stored, and their stale flag is cleared so that they count as current.
void member_of_g1(std::vector<std::string> roles) {
  groups_api::GroupRecord group;
  group.group_id = "g1";
  groups_api::note_server_group_ids({group});
  group_members::set_member_roles_local("g1", identity::signed_in_account_id().value_or(""),
                                        std::move(roles));
  (*channel_service::MEMBER_ROLES_STALE)["g1"] = false;
}

TEST_F(ForwardTest, ChannelRowsAndTheStatesWithoutRows) {
  // Nothing is cached yet, which is a state of its own and not an empty list of rows.
  EXPECT_EQ(forward_channels("g1", kViewed).state, ChannelListState::NotLoaded);
  member_of_g1({"Agreed"});
  // With its spaces trimmed the first name equals the second, so the two records make one row,
  // holding the id of the first.
  cache_channels({channel(kGeneral, " general "), channel(kRandom, "general")});
  const ForwardChannels once = forward_channels("g1", kViewed);
  EXPECT_EQ(once.rows, (std::vector<ForwardChannel>{{kGeneral, "general"}}))
      << "the first record of a name wins";
  // The single row is now the viewed channel itself, so no target is left.
  EXPECT_EQ(forward_channels("g1", kGeneral).state, ChannelListState::AlreadyHere);
  // The roles are replaced, not added to. Without "Agreed" the group asks for agreement first,
  // even where the only channel is the viewed one.
  member_of_g1({"Mod"});
  EXPECT_EQ(forward_channels("g1", kGeneral).state, ChannelListState::AgreeFirst) << "the source among them";
  EXPECT_EQ(channel_state_text(ChannelListState::AlreadyHere),
            "This is the only channel here \u2014 you\u2019re already in it");
}

TEST_F(ForwardTest, TheSheetShowsBadgeAndTheStateOfAFailedQuietLoad) {
  wire::UserGroupRecord garden;
  garden.set_id("g1");
  garden.set_name("Garden Club");
  groups_api::USER_GROUPS.set({garden});
  chat_list::PIN_OVERRIDES.set({{"g1", true}});
  TestDom dom(testing::MessageMenuProbe, props());
  // Two channels of one group: the group's row counts both, as does the send button.
  pick(dom, {{.kind = ForwardPick::Kind::Channel, .chat_id = kGeneral, .label = "a", .group_id = "g1"},
             {.kind = ForwardPick::Kind::Channel, .chat_id = kRandom, .label = "b", .group_id = "g1"}});
  const auto row = dom.find_by_key("fwd-g1");
  ASSERT_TRUE(row);
  // The group's name has no digit, so a "2" in the row's text can only be the count.
  EXPECT_NE(dom.text(*row).find("2"), std::string::npos) << dom.html(*row);
  EXPECT_EQ(dom.text(*dom.find_by_attribute("data-app-test", "forward-send")), "Forward (2)");

  stand_in().add_fault({{"path", "/v1/groups/g1/channels"}, {"action", "close"}});
  // Expanded and marked as loading by hand, because a tap would start a load that reports its
  // errors, and the quiet one is wanted here.
  state().forward_expanded.set(std::string("g1"));
  state().forward_loads.set({"g1"});
  dom.settle();
  // The loading line shows for as long as the group's id is in `forward_loads`.
  EXPECT_TRUE(dom.find_by_key("fwd-ld-g1"));
  bool done = false;
  veltra::spawn_detached([&]() -> veltra::Task<void> {
    co_await load_forward_channels("g1", false, state().forward_expanded, state().forward_loads);
    done = true;
  });
  ASSERT_TRUE(veltra::testing::run_until([&] { return done; }, std::chrono::seconds(30)));
  dom.settle();
  // The failed load took the id out of the set and cached nothing, so the loading line gives way
  // to this one.
  const auto empty = dom.find_by_key("fwd-mt-g1");
  ASSERT_TRUE(empty);
  EXPECT_EQ(dom.text(*empty), "Channels haven\u2019t loaded yet");
  // With `show_errors` false a failure leaves the group expanded; with true it would have been
  // collapsed.
  EXPECT_EQ(state().forward_expanded.peek(), "g1");
}

}  // namespace
}  // namespace tavik::chat_view
