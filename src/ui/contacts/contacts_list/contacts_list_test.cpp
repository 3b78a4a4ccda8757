#include "src/ui/contacts/contacts_list/contacts_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client_store/typed_access.h"
#include "src/ui/chat_local/dm_chat_ids.h"
#include "src/ui/chat_messages_api/account/profile_cache.h"
#include "src/ui/chat_messages_api/proto/me_records.pb.h"
#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"
#include "src/ui/contact_card/friend_state/friend_sets.h"
#include "src/ui/contact_card/friend_state/friend_tags.h"
#include "src/ui/contacts/contact_sources/contact_sources.h"
#include "src/ui/local_store/me_cache.h"
#include "src/ui/settings/settings_page.h"
#include "src/ui/state/nearby_visibility/nearby_visibility.h"
#include "src/ui/state/ui_flags/dm_resolve_texts.h"
#include "src/ui/state/ui_flags/ui_flags.h"
#include "veltra/testing/fake_address_book.h"
#include "veltra/testing/fake_desktop.h"
#include "veltra/testing/test_dom.h"

namespace tavik::contacts_list {
namespace {

using veltra::ElementId;
using veltra::testing::TestDom;

// Written by the callbacks that Screen() passes in. Only the first argument (account or chat id)
// is kept, so titles and display names are not checked through it.
struct Calls {
  int back = 0;
  std::vector<std::string> contacts;
  std::vector<std::string> chats;
};
// Global because TestDom takes the plain function Screen, which cannot capture a test's locals.
// SetUp clears it, otherwise the counts of an earlier test would carry over.
Calls calls;

veltra::Element Screen() {
  ContactsListProps props;
  props.on_back = [] { ++calls.back; };
  props.open_contact = [](std::string account, std::string) { calls.contacts.push_back(account); };
  props.open_chat = [](std::string chat, std::string) { calls.chats.push_back(chat); };
  return veltra::component(ContactsList, std::move(props));
}

class ContactsListTest : public api::StandInTest {
 protected:
  // The base SetUp runs first because stand_in() is used right after it. The signals outlive a
  // test, so a tab or notice left by another one would change what the first mount shows.
  void SetUp() override {
    api::StandInTest::SetUp();
    stand_in().put_state("contacts", nlohmann::json::object());
    calls = {};
    CONTACTS_TAB.set(0);
    settings::SETTINGS_PAGE.set({});
    ui_flags::DM_RESOLVE_NOTICE.set(std::nullopt);
  }
  void TearDown() override {
    CONTACTS_TAB.set(0);
    settings::SETTINGS_PAGE.set({});
    ui_flags::DM_RESOLVE_NOTICE.set(std::nullopt);
    stand_in().put_state("contacts", nlohmann::json::object());
    api::StandInTest::TearDown();
  }
  // Works on the Settings segment only: the other segments have no "settings-title" (they use
  // "contacts-title"), and the empty optional would be dereferenced.
  static std::string title(const TestDom& dom) { return dom.text(*dom.find_by_id("settings-title")); }
  static std::size_t count(const TestDom& dom, const char* cls) {
    return dom.find_all_by_attribute("class", cls).size();
  }
  // Mounts the Phone segment and fetches `contacts` from the fake address book.
  static void fetch(TestDom& dom, std::vector<veltra::AddressBookContact> contacts,
                    veltra::testing::FakeAddressBook& book) {
    // The same path keys the file and answers the picker, so the Fetch click finds these contacts.
    // The tests declare the book before the TestDom, so it is destroyed after it.
    book.files["/tmp/book.vcf"] = std::move(contacts);
    book.next_pick = "/tmp/book.vcf";
    CONTACTS_TAB.set(3);
    dom.settle();
    dom.click(*dom.find_by_id("contacts-fetch"));
    // The save finishes some time after the click, so the DOM is settled and read again on each
    // poll. Only a status starting with "Saved" ends the wait, which needs at least one contact:
    // an empty pick reads "No contacts were selected." and would run into the 20 seconds.
    ASSERT_TRUE(veltra::testing::run_until(
        [&] {
          dom.settle();
          auto status = dom.find_by_id("contacts-fetch-status");
          return status && dom.text(*status).starts_with("Saved");
        },
        std::chrono::seconds(20)));
  }
};

TEST_F(ContactsListTest, SegmentsAndTheirBars) {
  TestDom dom(Screen);
  EXPECT_EQ(title(dom), "Settings") << "a first visit shows the Settings segment";
  EXPECT_TRUE(dom.find_by_attribute("data-settings-root", "1"));
  EXPECT_FALSE(dom.find_by_id("settings-back"));

  // Opens a settings page from outside the DOM, hence the settle. The back button then has two
  // levels: it first clears SETTINGS_PAGE, and on_back must not fire for that click.
  settings::SETTINGS_PAGE.set("Birthday");
  dom.settle();
  EXPECT_EQ(title(dom), "Birthday");
  dom.click(*dom.find_by_id("settings-back"));
  EXPECT_EQ(settings::SETTINGS_PAGE.peek(), "") << "back first returns to the settings root";
  EXPECT_EQ(calls.back, 0);

  const struct {
    int tab;
    const char* title;
    const char* body;
  } cases[] = {{1, "Friend List", "contacts-friend-list"},
               {2, "Nearby", "contacts-nearby"},
               {3, "Phone", "contacts-phone"}};
  // The segments are visited one after another in a single mount, so each pass also checks that
  // the previous body gave way to the next.
  for (const auto& c : cases) {
    dom.click(*dom.find_by_id("contacts-tab-" + std::to_string(c.tab)));
    EXPECT_EQ(CONTACTS_TAB.peek(), c.tab);
    EXPECT_EQ(dom.text(*dom.find_by_id("contacts-title")), c.title);
    EXPECT_TRUE(dom.find_by_id(c.body)) << c.body;
    EXPECT_FALSE(dom.find_by_id("settings-title"));
  }
}

// Three accepted friends but only two cached profiles: tavikaccountid23 has no name to show and
// must not produce a row. Only Bo carries the Work tag, so that chip narrows two rows to one and
// All brings both back.
TEST_F(ContactsListTest, FriendListFiltersByTagAndSkipsFriendsWithoutAProfile) {
  for (const auto& [id, name] : {std::pair{"tavikaccountid21", "Ann"}, std::pair{"tavikaccountid22", "Bo"}}) {
    store::CachedContact contact;
    contact.set_tavikaccountid(id);
    contact.set_display_name(name);
    contact.set_username(std::string(name) + "_u");
    api::store_cached_contact(contact);
  }
  friend_state::ACCEPTED_FRIENDS.set({"tavikaccountid21", "tavikaccountid22", "tavikaccountid23"});
  friend_state::set_friend_tags("tavikaccountid22", {"Work"});
  CONTACTS_TAB.set(1);
  TestDom dom(Screen);
  auto names = [&] {
    std::vector<std::string> out;
    for (ElementId e : dom.find_all_by_attribute("class", "contacts-friend-name tc-nowrap-ellipsis"))
      out.push_back(dom.text(e));
    return out;
  };
  EXPECT_EQ(names(), (std::vector<std::string>{"Ann", "Bo"})) << "no cached profile, no row";
  EXPECT_EQ(dom.find_all_by_attribute("class", "contacts-tag-chip").size(), 7u);
  dom.click(*dom.find_by_attribute("data-tag", "Work"));
  EXPECT_EQ(names(), (std::vector<std::string>{"Bo"}));
  EXPECT_TRUE(dom.find_by_text("@Bo_u"));
  dom.click(*dom.find_by_attribute("data-tag", "All"));
  EXPECT_EQ(names().size(), 2u);

  dom.click(*dom.find_by_text("Ann"));
  EXPECT_EQ(calls.contacts, (std::vector<std::string>{"tavikaccountid21"}));
  // Opening a card from this list also records where the contact came from, which the callback
  // alone would not show.
  EXPECT_EQ(contacts::contact_source_for("tavikaccountid21"), "friend_request");
}

TEST_F(ContactsListTest, ShowMoreAddsFiftyRowsAtATime) {
  veltra::testing::FakeAddressBook book;
  std::vector<veltra::AddressBookContact> many;
  // The numbers run from 90000000 to 90000119 without repeats, so the duplicate rule drops none of
  // the 120 rows.
  for (int i = 0; i < 120; ++i) many.push_back({"Person " + std::to_string(i), std::to_string(90000000 + i)});
  TestDom dom(Screen);
  fetch(dom, many, book);
  EXPECT_EQ(dom.text(*dom.find_by_id("contacts-fetch-status")), "Saved 120 contacts to your account.");
  // Each click adds 50, capped by the rows there are: 50, 100, then 120 rather than 150. The
  // button has to disappear once everything is listed.
  for (std::size_t expected : {50u, 100u, 120u}) {
    EXPECT_EQ(count(dom, "contacts-phone-row"), expected);
    auto more = dom.find_by_id("contacts-show-more");
    EXPECT_EQ(more.has_value(), expected < 120);
    if (more) dom.click(*more);
  }
  // The leading space checks the trimming. The digits "11" are searched in the numbers as well,
  // but they occur only in 90000011 and 90000110 to 90000119, the same eleven people.
  dom.input(*dom.find_by_id("contacts-search"), " person 11");
  EXPECT_EQ(count(dom, "contacts-phone-row"), 11u) << "11 and 110 to 119";
}

TEST_F(ContactsListTest, HistoryDialogAndMessageNotices) {
  // Sets up the outcomes of a row's button: a number with an account, one listed with an empty
  // account, one for tavikaccountid7, and 91110004, which is absent. The three listed ones get
  // Message, the absent one Invite.
  stand_in().put_state("contact-directory", {{"91110001", {{"account", "tavikaccountid42"}}},
                                             {"91110002", {{"account", ""}}},
                                             {"91110003", {{"account", "tavikaccountid7"}}}});
  veltra::testing::FakeAddressBook book;
  TestDom dom(Screen);
  fetch(dom, {{"Ann", "91110001"}, {"Nobody yet", "91110002"}, {"Me", "91110003"}, {"Cy", "91110004"}}, book);
  EXPECT_EQ(count(dom, "contacts-message"), 3u);
  EXPECT_EQ(count(dom, "contacts-invite"), 1u);

  dom.click(dom.find_all_by_attribute("class", "contacts-history-link")[0]);
  EXPECT_EQ(dom.text(*dom.find_by_id("contacts-history-title")), "Ann — history");
  EXPECT_EQ(count(dom, "contacts-history-line"), 1u);
  dom.click(*dom.find_by_id("contacts-history-close"));
  EXPECT_FALSE(dom.find_by_id("contacts-history"));

  // The buttons come in the order of the fetched contacts: Ann, Nobody yet, Me. Only Ann's opens a
  // chat; the other two leave a notice instead, so the chat count must still be one at the end.
  const auto buttons = dom.find_all_by_attribute("class", "contacts-message");
  dom.click(buttons[0]);
  ASSERT_EQ(calls.chats.size(), 1u);
  EXPECT_EQ(calls.chats[0], chat_local::dm_chat_id_for_peer("tavikaccountid42"));
  EXPECT_EQ(ui_flags::DM_RESOLVE_NOTICE.peek(), std::nullopt);
  dom.click(buttons[1]);
  EXPECT_EQ(ui_flags::DM_RESOLVE_NOTICE.peek(), std::string(ui_flags::kDmResolveAccountSyncing));
  dom.click(buttons[2]);
  EXPECT_EQ(ui_flags::DM_RESOLVE_NOTICE.peek(), std::string(ui_flags::kDmResolveRetry));
  EXPECT_EQ(calls.chats.size(), 1u);
}

TEST_F(ContactsListTest, InviteOpensAnSmsOrCopiesTheInvitation) {
  api::MeResp me;
  me.set_tavikaccountid("tavikaccountid7");
  me.set_username("me7");
  me.set_country("Singapore");
  // The invitation takes the username and the country from this cached record, so it is stored
  // before the screen mounts.
  app_client_store::set_value(local_store::kMeCacheKey, me);
  veltra::testing::FakeAddressBook book;
  veltra::testing::FakeUrlOpener opener;
  TestDom dom(Screen);
  fetch(dom, {{"Cy", "9111 0004"}}, book);
  dom.click(*dom.find_by_attribute("class", "contacts-invite"));
  ASSERT_EQ(opener.opened.size(), 1u);
  // "9111 0004" loses its space, has eight digits and no "+", so Singapore's 65 goes in front:
  // +6591110004. In the body the comma and apostrophe stay, spaces become %20 and the dash becomes
  // its three UTF-8 bytes, %E2%80%94.
  EXPECT_TRUE(
      opener.opened[0].starts_with("sms:+6591110004?body=Hey%20Cy,%20I'm%20on%20Tavik%20Chat%20%E2%80%94"))
      << opener.opened[0];
  EXPECT_TRUE(opener.opened[0].ends_with("%20and%20find%20me%20at%20@me7")) << opener.opened[0];
  EXPECT_TRUE(dom.clipboard().copied.empty());

  // With the opener failing, the same click falls back to the clipboard, and the copied text is
  // the plain one, without percent encoding.
  opener.failure = "no handler";
  dom.click(*dom.find_by_attribute("class", "contacts-invite"));
  ASSERT_EQ(dom.clipboard().copied.size(), 1u);
  EXPECT_TRUE(dom.clipboard().copied[0].starts_with("Hey Cy, I'm on Tavik Chat — get the app at https://"));
  // The toast is found by its wording in the scripts the document ran. Exactly one match also
  // shows that the first, successful invite raised none.
  std::size_t toasts = 0;
  for (const auto& script : dom.document().scripts())
    toasts += script->source().find("No app here can send text messages") != std::string::npos ? 1 : 0;
  EXPECT_EQ(toasts, 1u);
}

TEST_F(ContactsListTest, NearbyRefusesWithoutGenderAndBirthday) {
  CONTACTS_TAB.set(2);
  TestDom dom(Screen);
  // Gender is missing too, but the birthday message takes precedence over it. The two hints stay
  // hidden until the user tries the switch.
  EXPECT_EQ(dom.text(*dom.find_by_id("nearby-message")),
            "Set your Birthday in Settings before turning on Nearby visibility.");
  EXPECT_FALSE(dom.find_by_id("nearby-gender-hint"));
  // The click goes to the first child of "nearby-visible", not to the element that carries the id.
  dom.click(dom.node(*dom.find_by_id("nearby-visible")).children()[0]->id());
  dom.settle();
  EXPECT_TRUE(dom.find_by_id("nearby-gender-hint"));
  EXPECT_TRUE(dom.find_by_id("nearby-birthday-hint"));
  EXPECT_FALSE(app::NEARBY_VISIBLE.peek());
}

}  // namespace
}  // namespace tavik::contacts_list
