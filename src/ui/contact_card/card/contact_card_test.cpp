// The contact card against the stand-in: its labels and dialogs, the
// refusals in Law Enforcement mode, the friend writes it starts, its notes,
// its mutual connections and its collection's sums and pages.

#include "src/ui/contact_card/card/contact_card.h"

#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "src/ui/chat_messages_api/testing/recorded_body.h"
#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"
#include "src/ui/contact_card/card/card_look.h"
#include "src/ui/contact_card/card/contact_card_actions.h"
#include "src/ui/contact_card/card/contact_card_state.h"
#include "src/ui/contact_card/card/contact_notes.h"
#include "src/ui/contact_card/card/member_roles.h"
#include "src/ui/contact_card/card/mutual_connections.h"
#include "src/ui/contact_card/friend_state/blocked_users.h"
#include "src/ui/contact_card/friend_state/friend_sets.h"
#include "src/ui/contact_card/friend_state/friend_tags.h"
#include "src/ui/pin_gate/pin_gate.h"
#include "src/ui/state/group_members/role_state.h"
#include "src/ui/state/le_mode/le_mode.h"
#include "veltra/spawn.h"
#include "veltra/testing/test_dom.h"
#include "veltra/vdom/hooks.h"
#include "wire/proto/friendship_records.pb.h"

namespace tavik::contact_card {
namespace {

using nlohmann::json;
using veltra::testing::TestDom;

constexpr const char* kPeer = "tavikaccountid9";

// From the second row on, each case drops the flag that won the one before, which proves the order
// of precedence and not just the single labels.
TEST(ContactCardLook, TheRelationshipLabelTakesFriendThenIncomingThenPending) {
  struct Case {
    Relationship r;
    std::string_view label;
  } cases[] = {
      {{}, kAddFriend},
      {{.friend_ = true, .incoming = true, .pending = true}, kAlreadyFriend},
      {{.incoming = true, .pending = true}, kAcceptFriendRequest},
      {{.pending = true}, kAwaitingAcceptance},
  };
  for (const Case& c : cases) EXPECT_EQ(relationship_label(c.r), c.label);
}

// "confirmed" rules out a prefix match, and "con firm" rules out stripping white space from inside
// the word.
TEST(ContactCardLook, TheConfirmWordIsTrimmedAndCaseBlind) {
  for (const char* yes : {"confirm", " CONFIRM ", "Confirm\n"}) EXPECT_TRUE(confirm_word_typed(yes)) << yes;
  for (const char* no : {"", "confirmed", "con firm", "delete"}) EXPECT_FALSE(confirm_word_typed(no)) << no;
}

// Ten cards make a full page of 9 and a second page of 1. Each card gives 5 an hour and is held
// twice, so the income is 10 * 5 * 2 = 100.
TEST(ContactCardLook, TheCollectionPagesByNineAndItsSumsSaturate) {
  std::vector<CollectionCard> cards(10);
  for (std::uint32_t i = 0; i < 10; ++i) cards[i] = {i + 1, "card", "", 5, 2};
  EXPECT_EQ(collection_page_count(cards.size()), 2u);
  EXPECT_EQ(collection_page_count(0), 0u);
  EXPECT_EQ(collection_page(cards, 0).size(), 9u);
  ASSERT_EQ(collection_page(cards, 1).size(), 1u);
  EXPECT_EQ(collection_page(cards, 1)[0].id, 10u);
  EXPECT_EQ(hourly_income(cards), 100u);
  EXPECT_EQ(net_worth(100, 0), 0u) << "before the count began";
  // A negative factor has to become 0 before the multiplication; turned into an unsigned number it
  // would run into the upper limit instead.
  EXPECT_EQ(net_worth(100, -5), 0u);
  EXPECT_EQ(net_worth(100, 3), 300u);
  const auto top = ~static_cast<unsigned __int128>(0);
  const std::uint64_t big = std::numeric_limits<std::uint64_t>::max();
  // One product of two 64-bit maxima still fits in 128 bits, but the sum of two doesn't, so three
  // cards have to stop at the top value instead of wrapping round. The next check does the same
  // for a product, at about 1.5 times the limit.
  EXPECT_EQ(hourly_income({{1, "", "", big, big}, {2, "", "", big, big}, {3, "", "", big, big}}), top);
  EXPECT_EQ(net_worth(top / 2, 3), top);
}

// Without a phone number the row is empty even when a country is known. The country name is
// matched trimmed and without regard to case, and an unknown one only leaves the flag out.
TEST(ContactCardLook, ThePhoneRowTakesTheFirstCountryOfThatName) {
  EXPECT_EQ(phone_row_text("  ", "Singapore"), "");
  EXPECT_NE(phone_row_text("+6591234567", " singapore ").find("\U0001F1F8\U0001F1EC "), std::string::npos);
  EXPECT_EQ(phone_row_text("+6591234567", "Atlantis").find("\U0001F1F8"), std::string::npos);
}

// An unset count gives no text, which keeps "still loading" apart from a known 0.
TEST(ContactCardLook, TheMutualCountText) {
  EXPECT_EQ(mutual_count_text(std::nullopt), "");
  EXPECT_EQ(mutual_count_text(0u), "No mutual friends yet");
  EXPECT_EQ(mutual_count_text(1u), "1 mutual friend");
  EXPECT_EQ(mutual_count_text(12u), "12 mutual friends");
}

class ContactCardTest : public api::StandInTest {
 protected:
  void SetUp() override {
    StandInTest::SetUp();
    stand_in().put_state("friendships", json::object());
  }
  // The mode is global, so a test that turns it on would otherwise leave it on for the next one in
  // the same process.
  void TearDown() override {
    le_mode::exit_le_mode();
    StandInTest::TearDown();
  }

  static ContactCardProps props(std::string id) {
    ContactCardProps p;
    p.account_id = std::move(id);
    p.handle = "nine";
    p.on_close = [] {};
    p.open_chat = [](std::string, std::string) {};
    p.open_group = [](std::string) {};
    return p;
  }
  static std::string label(const TestDom& dom) {
    return dom.text(*dom.find_by_id("contact-card-relationship"));
  }
  // The condition is never true, so this runs the loop for the full 300 ms and then lets the DOM
  // catch up. It suits checks that something is absent, where there is no event to wait for; tests
  // that expect a certain result wait for that result instead.
  static void settle(TestDom& dom) {
    veltra::testing::run_until([] { return false; }, std::chrono::milliseconds(300));
    dom.settle();
  }
};

// One card is the own one by account id, the other by the literal label that read_card_subject
// compares with. Settling first matters: parts missing before the lookups end would prove nothing.
TEST_F(ContactCardTest, TheOwnCardHidesTheActionRowAndTheStatusCard) {
  for (const char* own : {"tavikaccountid7", "Self (Only You)"}) {
    TestDom dom(ContactCard, props(own));
    settle(dom);
    EXPECT_FALSE(dom.find_by_id("contact-card-relationship")) << own;
    EXPECT_FALSE(dom.find_by_id("friend-status-chips")) << own;
    EXPECT_FALSE(dom.find_by_id("contact-card-more")) << own;
  }
}

// One mounted card goes through three states. Accepted and deleted together read as no friend; the
// added requests show although the deletion still stands, with incoming before pending; once the
// deletion is gone, friend beats both. No remount is needed, because the render reads the sets.
TEST_F(ContactCardTest, TheRelationshipButtonFollowsTheFriendSets) {
  friend_state::ACCEPTED_FRIENDS.set({kPeer});
  friend_state::DELETED_FRIENDS.set({kPeer});
  TestDom dom(ContactCard, props(kPeer));
  settle(dom);
  EXPECT_EQ(label(dom), "Add Friend") << "a former friend is no friend";
  friend_state::PENDING_FRIEND_REQUESTS.set({kPeer});
  friend_state::INCOMING_FRIEND_REQUESTS.set({kPeer});
  dom.settle();
  EXPECT_EQ(label(dom), "Accept Friend Request");
  friend_state::DELETED_FRIENDS.set({});
  dom.settle();
  EXPECT_EQ(label(dom), "Already Friend");
  EXPECT_TRUE(dom.find_by_id("friend-tag-Contact"));
}

TEST_F(ContactCardTest, AddFriendSendsTheSourceAndTheChosenTags) {
  TestDom dom(ContactCard, props(kPeer));
  settle(dom);
  dom.click(*dom.find_by_id("contact-card-relationship"));
  ASSERT_TRUE(dom.find_by_text("Add as friend"));
  EXPECT_TRUE(dom.find_by_text("Choose at least one tag before continuing."));
  // The first press has no tag chosen and must leave the dialog open. The single recorded request
  // further down also shows that this press sent nothing.
  dom.click(*dom.find_by_id("contact-tag-go"));
  EXPECT_TRUE(dom.find_by_text("Add as friend")) << "nothing is sent without a tag";
  dom.click(*dom.find_by_id("addfriend-tag-Work"));
  dom.click(*dom.find_by_id("contact-tag-go"));
  EXPECT_FALSE(dom.find_by_text("Add as friend"));
  // The dialog closes before the write is done, as the write is a detached task. So the test waits
  // for the pending set, and only then looks at what was sent.
  veltra::testing::run_until([] { return friend_state::PENDING_FRIEND_REQUESTS.peek().contains(kPeer); },
                             std::chrono::seconds(10));
  const json sent = stand_in().requests("chat_api", "/v1/friend-requests");
  ASSERT_EQ(sent.size(), 1u);
  const auto body = api::testing::recorded_body<wire::SendFriendRequest>(sent[0]);
  EXPECT_EQ(body.recipient_id(), kPeer);
  EXPECT_EQ(body.source(), "friend_request");
  EXPECT_EQ(std::vector<std::string>(body.tags().begin(), body.tags().end()),
            std::vector<std::string>{"Work"});
  dom.settle();
  EXPECT_EQ(label(dom), "Awaiting Acceptance");
}

TEST_F(ContactCardTest, DeletingAFriendWaitsForTheTypedWord) {
  friend_state::ACCEPTED_FRIENDS.set({kPeer});
  // Without this switch the relationship button would start the removal at once, with no dialog to
  // test. No PIN is set, so the typed word is the only hurdle here.
  pin_gate::OCD_GATE_SIGNALS.delete_friend.set(true);
  TestDom dom(ContactCard, props(kPeer));
  settle(dom);
  dom.click(*dom.find_by_id("contact-card-relationship"));
  ASSERT_TRUE(dom.find_by_text("Delete friend?"));
  // Contains the right word but isn't equal to it, so the button stays inactive and a click on it
  // keeps the dialog open.
  dom.input(*dom.find_by_id("contact-confirm-input"), "confirmed");
  EXPECT_EQ(dom.attribute(*dom.find_by_id("contact-confirm-go"), "data-active"), "false");
  dom.click(*dom.find_by_id("contact-confirm-go"));
  EXPECT_TRUE(dom.find_by_text("Delete friend?"));
  dom.input(*dom.find_by_id("contact-confirm-input"), " CONFIRM ");
  dom.click(*dom.find_by_id("contact-confirm-go"));
  EXPECT_FALSE(dom.find_by_text("Delete friend?"));
  veltra::testing::run_until(
      [] { return !stand_in().requests("chat_api", "/v1/friendships/action").empty(); },
      std::chrono::seconds(10));
  const json sent = stand_in().requests("chat_api", "/v1/friendships/action");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(api::testing::recorded_body<wire::FriendshipActionRequest>(sent[0]).action(), "delete");
  // The switch is global and has to be put back. The wait after it gives the detached removal time
  // to end before the fixture goes.
  pin_gate::OCD_GATE_SIGNALS.delete_friend.set(false);
  veltra::testing::run_until([] { return false; }, std::chrono::milliseconds(300));
}

TEST_F(ContactCardTest, BlockAsksForThePinAndUnblockActsAtOnce) {
  // The prompt needs both the switch and a stored PIN hash; both are global and are cleared again
  // before the second half.
  pin_gate::OCD_GATE_SIGNALS.block_user.set(true);
  pin_gate::OCD_PIN_HASH.set(pin_gate::hash_pin("1234"));
  TestDom dom(ContactCard, props(kPeer));
  settle(dom);
  dom.click(*dom.find_by_id("contact-card-more"));
  dom.click(*dom.find_by_id("contact-card-block"));
  ASSERT_TRUE(pin_gate::PENDING_PIN_PROMPT.peek());
  EXPECT_EQ(pin_gate::PENDING_PIN_PROMPT.peek()->title, "Block this user?");
  EXPECT_TRUE(stand_in().requests("chat_api", "/v1/friendships/action").empty()) << "nothing before the PIN";
  // Dropping the prompt unanswered ends the attempt, so no block request goes out.
  pin_gate::PENDING_PIN_PROMPT.set(std::nullopt);
  pin_gate::OCD_GATE_SIGNALS.block_user.set(false);
  pin_gate::OCD_PIN_HASH.set(std::nullopt);

  // Changes the local set directly and sends nothing, so the request awaited below can only be the
  // one for unblocking.
  friend_state::add_blocked_user(kPeer);
  dom.settle();
  dom.click(*dom.find_by_id("contact-card-more"));
  ASSERT_EQ(dom.text(*dom.find_by_id("contact-card-block")), "Unblock");
  dom.click(*dom.find_by_id("contact-card-block"));
  // Looked at right after the click: the local set changes first and doesn't wait for the server.
  EXPECT_FALSE(friend_state::is_blocked_user(kPeer)) << "before the request finished";
  veltra::testing::run_until(
      [] { return !stand_in().requests("chat_api", "/v1/friendships/action").empty(); },
      std::chrono::seconds(10));
  veltra::testing::run_until([] { return false; }, std::chrono::milliseconds(300));
}

TEST_F(ContactCardTest, LawEnforcementModeRefusesWritesButNotAnInspectedMessage) {
  le_mode::LE_SESSION_ACTIVE.set(true);
  // Declared before the DOM, whose card keeps a callback with a reference to it, so it is
  // destroyed after the card.
  std::vector<std::string> opened;
  auto p = props(kPeer);
  p.open_chat = [&opened](std::string id, std::string) { opened.push_back(id); };
  TestDom dom(ContactCard, p);
  settle(dom);
  dom.click(*dom.find_by_id("contact-card-relationship"));
  EXPECT_FALSE(dom.find_by_text("Add as friend"));
  dom.click(*dom.find_by_id("contact-card-message"));
  EXPECT_TRUE(opened.empty()) << "no inspection is selected";
  // The editor still opens and takes text in this mode; the refusal comes at saving, so the check
  // is on the stored note.
  dom.click(*dom.find_by_id("contact-note-pencil"));
  dom.input(*dom.find_by_id("contact-note-input"), "spy");
  dom.click(*dom.find_by_id("contact-note-save"));
  EXPECT_EQ(stored_contact_note(kPeer), "");
}

// The steps share one store and build on each other: the second overwrites the first under the
// same trimmed id, blank text removes the entry, and a blank id stores nothing. That is why the
// whole map is empty afterwards and the card mounted below starts with the placeholder.
TEST_F(ContactCardTest, NotesKeepTheTextUntrimmedUnderTheTrimmedId) {
  struct Step {
    const char* id;
    const char* text;
    const char* stored;  // what " tavikaccountid9" reads after the step
  } steps[] = {
      {kPeer, "  call after six ", "  call after six "},
      {" tavikaccountid9 ", "line one\nline two", "line one\nline two"},
      {kPeer, "   ", ""},
      {"  ", "nobody", ""},
  };
  for (const Step& s : steps) {
    store_contact_note(s.id, s.text);
    EXPECT_EQ(stored_contact_note(" tavikaccountid9"), s.stored) << s.text;
  }
  EXPECT_TRUE(load_contact_notes().empty());
  // The key is "acct:" and the trimmed id. A blank id has no key at all, so no note can end up
  // under a bare prefix.
  EXPECT_EQ(contact_note_key(" a "), "acct:a");
  EXPECT_FALSE(contact_note_key(" "));

  TestDom dom(ContactCard, props(kPeer));
  settle(dom);
  EXPECT_TRUE(dom.find_by_text("No note yet. Tap the pencil to add one."));
  dom.click(*dom.find_by_id("contact-note-pencil"));
  dom.input(*dom.find_by_id("contact-note-input"), "met at the fair");
  dom.click(*dom.find_by_id("contact-note-save"));
  EXPECT_TRUE(dom.find_by_text("met at the fair"));
  EXPECT_EQ(stored_contact_note(kPeer), "met at the fair");
}

TEST_F(ContactCardTest, TenCardsMakeTwoPagesAndNextStopsOnTheLast) {
  json counts = json::object();
  // One copy each of ids 1 to 10. The page count relies on the catalogue having all ten, since
  // fetch_collection skips ids that aren't in it.
  for (int card = 1; card <= 10; ++card) counts[std::to_string(card)] = 1;
  stand_in().put_state("inventories/tavikaccountid9", {{"counts", counts}});
  TestDom dom(ContactCard, props(kPeer));
  // The page label exists only once the inventory has arrived and been rendered, so each poll
  // settles the DOM before it looks.
  veltra::testing::run_until(
      [&dom] {
        dom.settle();
        return dom.find_by_id("collection-page").has_value();
      },
      std::chrono::seconds(10));
  const auto page_text = [&dom] { return dom.text(*dom.find_by_id("collection-page")); };
  const auto tiles = [&dom] { return dom.find_all_by_attribute("class", "contact-card-tile").size(); };
  ASSERT_EQ(page_text(), "Page 1 of 2");
  EXPECT_EQ(tiles(), 9u);
  EXPECT_EQ(dom.style(*dom.find_by_id("collection-prev"), "cursor"), "not-allowed");
  dom.click(*dom.find_by_id("collection-next"));
  EXPECT_EQ(page_text(), "Page 2 of 2");
  EXPECT_EQ(tiles(), 1u);
  dom.click(*dom.find_by_id("collection-next"));
  EXPECT_EQ(page_text(), "Page 2 of 2") << "Next does nothing on the last page";
  dom.click(*dom.find_by_id("collection-first"));
  EXPECT_EQ(page_text(), "Page 1 of 2");
  // Compared only with zero, because the exact sum depends on the catalogue's rates.
  EXPECT_NE(dom.text(*dom.find_by_id("collection-income")), "0 gold/hour");
}

TEST_F(ContactCardTest, MutualsCountFirstAndFailuresReadAsNone) {
  // Gives the signal a cell without a mounted component. The cell has to outlive every use of
  // count.
  veltra::detail::OwnedCell<std::optional<std::uint32_t>> cell{std::nullopt};
  veltra::Signal<std::optional<std::uint32_t>> count{cell.ref()};
  auto groups = run(fetch_mutual_friends(kPeer, count));
  EXPECT_EQ(count.peek(), 0u);
  EXPECT_TRUE(groups.empty());
  const json asked = stand_in().requests("chat_api", "/v1/users/tavikaccountid9/mutual-count");
  EXPECT_EQ(asked.size(), 1u);

  // Groups both belong to come back by id and name.
  stand_in().put_state("groups/g1", {{"id", "g1"}, {"name", "Walkers"}});
  stand_in().put_state("my-groups/token-of-seven", {{"groups", {"g1"}}});
  // The own groups are held under the token and the other account's under its id; g1 is in both
  // lists, so it is the one mutual group.
  stand_in().put_state("my-groups/tavikaccountid9", {{"groups", {"g1"}}});
  EXPECT_EQ(run(fetch_mutual_friends(kPeer, count)), (std::vector<MutualGroupRow>{{"g1", "Walkers"}}));

  // A failed count reads 0 and the groups are still asked for.
  stand_in().add_fault({{"path", "/v1/users/tavikaccountid9/mutual-count"}, {"status", 500}, {"count", 1}});
  // Reset before each call, so that a 0 afterwards was written by that call and isn't left over
  // from the last.
  count.set(std::nullopt);
  run(fetch_mutual_friends(kPeer, count));
  EXPECT_EQ(count.peek(), 0u);
  // Three calls have been made so far, and each asked for the groups, including the one whose
  // count failed.
  EXPECT_EQ(stand_in().requests("chat_api", "/v1/users/tavikaccountid9/mutual-groups").size(), 3u);

  // Signed out, neither request is sent.
  sign_in("");
  count.set(std::nullopt);
  EXPECT_TRUE(run(fetch_mutual_friends(kPeer, count)).empty());
  EXPECT_EQ(count.peek(), 0u);
  // Still three, the same as before signing out, so the signed-out call sent nothing.
  EXPECT_EQ(stand_in().requests("chat_api", "/v1/users/tavikaccountid9/mutual-count").size(), 3u);
  // Signed in again, so that the next refusal is due to the id and not to a missing token.
  sign_in(kToken);

  // An id that would change the request target is refused without sending.
  count.set(std::nullopt);
  run(fetch_mutual_friends("../me", count));
  EXPECT_EQ(count.peek(), 0u);
  EXPECT_TRUE(stand_in().requests("chat_api", "/v1/users/../me/mutual-count").empty());
}

TEST_F(ContactCardTest, TheRolesSheetShowsTheMemberInTheGroupTheCardCameFrom) {
  TestDom without(ContactCard, props(kPeer));
  settle(without);
  EXPECT_FALSE(without.find_by_id("contact-card-roles-row")) << "no group, no section";

  // What the service holds for the member; the sheet asks for it once open.
  stand_in().put_state("member-roles/g1/tavikaccountid9", {{"roles", {"Agreed", "r-mod"}}});
  stand_in().put_state("permissions/g1/tavikaccountid9", {{"permissions", {"pin"}}});
  // Renames are keyed by group and role id joined with "::", so a name applies in one group only.
  group_members::ROLE_RENAMES.set({{"g1::r-mod", "Moderator"}});
  ContactCardProps p = props(kPeer);
  p.group_id = "g1";
  TestDom dom(ContactCard, p);
  settle(dom);
  const auto row = dom.find_by_id("contact-card-roles-row");
  ASSERT_TRUE(row);
  EXPECT_NE(dom.text(*row).find("View this member's role and powers in g1"), std::string::npos);
  EXPECT_FALSE(dom.find_by_id("contact-roles-modal"));
  EXPECT_TRUE(stand_in().requests("chat_api", "/v1/groups/g1/members/tavikaccountid9/roles").empty())
      << "nothing is asked before the sheet opens";

  dom.click(*row);
  // Waits until no task is left instead of for a fixed time, so what the sheet asks for on opening
  // has arrived before the checks.
  ASSERT_TRUE(veltra::testing::run_until([] { return veltra::testing::live_task_count() == 0; },
                                         std::chrono::seconds(20)));
  dom.settle();
  ASSERT_TRUE(dom.find_by_id("contact-roles-modal"));
  EXPECT_EQ(dom.text(*dom.find_by_id("rp-role-g1-r-mod")), "Moderator");
  EXPECT_FALSE(dom.find_by_id("rp-role-g1-Agreed")) << "agreeing to the rules is no role";
  const auto power = dom.find_by_id("rp-power-g1-Pin messages");
  ASSERT_TRUE(power);
  EXPECT_EQ(dom.attribute(*power, "title"), "Pin messages");
  EXPECT_NE(dom.text(*power).find("Pin or unpin a message"), std::string::npos);
  EXPECT_FALSE(dom.find_by_text("Group owner"));

  // An owner holds every power; "Got it" closes the sheet.
  group_members::GROUP_OWNER_ID.set({{"g1", kPeer}});
  dom.settle();
  EXPECT_TRUE(dom.find_by_text("Group owner"));
  EXPECT_TRUE(dom.find_by_id("rp-power-g1-Edit welcome lobby"));
  dom.click(*dom.find_by_id("contact-roles-close"));
  EXPECT_FALSE(dom.find_by_id("contact-roles-modal"));
}

// Wraps the sheet as a component without props, so that it can be mounted without the card around
// it.
veltra::Element ada_in_walkers() {
  return member_roles_modal("tavikaccountid3", "Ada", "g1", "Walkers", [] {});
}

TEST_F(ContactCardTest, TheRolesSheetForEachMixOfRolesAndPowers) {
  struct Case {
    const char* what;
    std::vector<std::string> roles;
    std::vector<std::string> powers;
    MemberRoles expected;
  } cases[] = {
      {"nothing", {}, {}, {}},
      {"only Agreed", {"Agreed"}, {}, {}},
      {"a role without powers", {"r-x", "Agreed"}, {}, {.owner = false, .roles = {"r-x"}, .powers = {}}},
      {"a power without a role",
       {},
       {"Kick members"},
       {.owner = false, .roles = {}, .powers = {"Kick members"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both maps are keyed by group and account joined with "::". They are filled before the DOM is
    // made, so the sheet's first render already has them.
    group_members::MEMBER_ROLES.set({{"g1::tavikaccountid3", c.roles}});
    group_members::MEMBER_POWERS.set({{"g1::tavikaccountid3", c.powers}});
    EXPECT_EQ(member_roles_in_group("tavikaccountid3", "g1"), c.expected);
    TestDom dom(ada_in_walkers);
    EXPECT_TRUE(dom.find_by_text("What Ada can do in Walkers. Read-only."));
    // Plain means no powers and no role but "Agreed", and shows the default text. With r-x and
    // "Agreed" it is false: the sheet lists the role and says there are no powers. With only "Kick
    // members" it is false too, and "Member" stands in for the missing role.
    const bool plain = c.roles.size() + c.powers.size() == 0 || c.roles == std::vector<std::string>{"Agreed"};
    EXPECT_EQ(static_cast<bool>(dom.find_by_text(std::string(kDefaultPermissions))), plain);
    EXPECT_EQ(static_cast<bool>(dom.find_by_text(std::string(kNoPowers))), c.powers.empty() && !plain);
    EXPECT_EQ(static_cast<bool>(dom.find_by_text("Member")), !plain && c.expected.roles.empty());
  }
}

// The card's state as a mounted card holds it, for handlers called without a
// click.
std::optional<ContactCardState> g_probed;
// Runs the hook inside a real mount and passes the struct out. It holds signal handles, so
// handlers given a copy write to the same signals; use them only while the DOM is mounted.
veltra::Element StateProbe(const ContactCardProps& p) {
  g_probed = use_contact_card_state(p);
  return veltra::empty();
}

TEST_F(ContactCardTest, AcceptingStartsFromTheSendersTagsAndNeedsOneLeft) {
  // The tags the sender chose, which the accept dialog has to start from.
  friend_state::FRIEND_TAGS.set({{kPeer, {"Family", "Work"}}});
  TestDom dom(StateProbe, props(kPeer));
  ASSERT_TRUE(g_probed);
  const ContactCardState s = *g_probed;
  CardSubject who;
  who.aid = kPeer;
  who.handle = "nine";
  who.rel.incoming = true;
  press_relationship(s, who);
  EXPECT_TRUE(s.tag_open.peek());
  EXPECT_TRUE(s.tag_accept.peek());
  EXPECT_EQ(s.tags.peek(), (std::vector<std::string>{"Family", "Work"}));
  pin_gate::OCD_GATE_SIGNALS.accept_friend.set(true);
  pin_gate::OCD_PIN_HASH.set(pin_gate::hash_pin("1234"));
  // The dialog starts with both tags chosen, so one tap on each removes them. With none left,
  // sending has to stop before the PIN gate, although the gate is armed; putting "Work" back lets
  // it through to the prompt.
  toggle_tag_choice(s, "Family");
  toggle_tag_choice(s, "Work");
  send_tag_choice(s, props(kPeer), who);
  EXPECT_FALSE(pin_gate::PENDING_PIN_PROMPT.peek()) << "no accepting without a tag";
  toggle_tag_choice(s, "Work");
  send_tag_choice(s, props(kPeer), who);
  ASSERT_TRUE(pin_gate::PENDING_PIN_PROMPT.peek());
  EXPECT_EQ(pin_gate::PENDING_PIN_PROMPT.peek()->title, "Accept friend request?");
  pin_gate::PENDING_PIN_PROMPT.set(std::nullopt);
  pin_gate::OCD_GATE_SIGNALS.accept_friend.set(false);
  pin_gate::OCD_PIN_HASH.set(std::nullopt);

  // The same state serves a second account with no relationship, so the checks show that neither
  // the accept flag nor the tags carry over into a new request.
  who.aid = "tavikaccountid8";
  who.rel = {};
  press_relationship(s, who);
  EXPECT_FALSE(s.tag_accept.peek());
  EXPECT_TRUE(s.tags.peek().empty()) << "a new request starts with no tag";
  // Clears the global copy while the DOM still exists, so no handles of an ended mount stay
  // behind.
  g_probed.reset();
}

}  // namespace
}  // namespace tavik::contact_card
