#include "src/ui/contacts/contacts_list/contacts_tasks.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "client_store/testing/fresh_account.h"
#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"
#include "src/ui/contact_sync/contact_ledger.h"
#include "src/ui/contact_sync/contact_uploads.h"
#include "src/ui/contacts/contact_joined/contact_joined.h"
#include "src/ui/contacts/lobby_location/lobby_location.h"
#include "src/ui/state/nearby_visibility/nearby_visibility.h"
#include "veltra/testing/fake_address_book.h"
#include "veltra/vdom/hooks.h"

namespace tavik::contacts_list {
namespace {

using nlohmann::json;

class ContactsTasks : public api::StandInTest {
 protected:
  void SetUp() override {
    api::StandInTest::SetUp();
    stand_in().put_state("contacts", nlohmann::json::object());
  }
  void TearDown() override {
    stand_in().put_state("contacts", nlohmann::json::object());
    api::StandInTest::TearDown();
  }
  // The query names a path but no method. The tests that count with it run only the Fetch, so each
  // entry there is an upload.
  static json posts() { return stand_in().requests("chat_api", "/v1/contacts"); }

  // The cells hold the values and the signals are only handles to them. Each call of status() or
  // rows() makes a new handle to the same cell, so a test sees what a task wrote through another
  // one.
  veltra::detail::OwnedCell<std::optional<std::string>> status_cell{std::nullopt};
  veltra::detail::OwnedCell<std::vector<ContactRow>> rows_cell{std::vector<ContactRow>()};
  StatusSignal status() { return StatusSignal(status_cell.ref()); }
  RowsSignal rows() { return RowsSignal(rows_cell.ref()); }
};

TEST_F(ContactsTasks, FetchSavesThePickedFileAndListsTheMatchedContacts) {
  // Only Ann's number is in the directory, so the other two have to come back as contacts that are
  // not on the platform.
  stand_in().put_state("contact-directory",
                       {{"+65 9123 4567", {{"account", "tavikaccountid42"}, {"handle", "ann"}}}});
  veltra::testing::FakeAddressBook book;
  book.files["/tmp/three.vcf"] = {{"Ann", "+65 9123 4567"}, {"Bo", "+65 9876 5432"}, {"Cy", "8111 2222"}};
  book.next_pick = "/tmp/three.vcf";
  run(fetch_device_contacts(status(), rows()));

  EXPECT_EQ(status().peek(), "Saved 3 contacts to your account.");
  const json sent = posts();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(tavik::testing::StandIn::header(sent[0], "content-type"), "application/x-protobuf");
  const std::vector<ContactRow>& listed = rows().peek();
  // All three rows are listed, in the file's order, and not just the one with an account.
  ASSERT_EQ(listed.size(), 3u);
  EXPECT_TRUE(listed[0].on_platform);
  EXPECT_EQ(listed[0].account, "tavikaccountid42");
  EXPECT_EQ(listed[0].handle, "ann");
  EXPECT_FALSE(listed[1].on_platform);
  EXPECT_GT(listed[2].synced_at_ms, 0);
  // The ledger keeps every number; the background sync's queue is not touched.
  EXPECT_EQ(contact_sync::load_contact_ledger().entries_size(), 3);
  EXPECT_TRUE(contact_sync::load_contact_pending_uploads().empty());
}

TEST_F(ContactsTasks, TheStatusTellsWhatWasPickedWhateverTheUploadDid) {
  veltra::testing::FakeAddressBook book;
  book.files["/tmp/one.vcf"] = {{"Ann", "+65 9123 4567"}};
  book.next_pick = "/tmp/one.vcf";
  // The upload gets a 500, yet the status below still says one contact was saved, since it counts
  // the picks.
  stand_in().add_fault({{"path", "/v1/contacts"}, {"method", "POST"}, {"status", 500}});
  // A row put in beforehand shows whether a failed upload overwrites or clears the list.
  rows().set({ContactRow{.name = "kept", .phone = "1"}});
  run(fetch_device_contacts(status(), rows()));
  EXPECT_EQ(status().peek(), "Saved 1 contact to your account.");
  ASSERT_EQ(rows().peek().size(), 1u);
  EXPECT_EQ(rows().peek()[0].name, "kept") << "a failed upload leaves the list";

  // A closed panel picks nobody; the (empty) upload still goes out.
  book.next_pick = std::nullopt;
  run(fetch_device_contacts(status(), rows()));
  EXPECT_EQ(status().peek(), "No contacts were selected.");
  EXPECT_EQ(posts().size(), 2u);

  // A file that cannot be read.
  book.next_pick = "/tmp/missing.vcf";
  run(fetch_device_contacts(status(), rows()));
  EXPECT_EQ(status().peek(), "Couldn't read contacts (cancelled or blocked). You can try again.");
  // Still two: an "error" answer skips the upload, while the closed panel above is "ok" with
  // nobody in it and does post.
  EXPECT_EQ(posts().size(), 2u);
}

TEST_F(ContactsTasks, ListingRecordsJoinedContactsAfterTheFirstList) {
  veltra::testing::FakeAddressBook book;
  book.files["/tmp/a.vcf"] = {{"Ann", "+65 9123 4567"}, {"Bo", "+65 9876 5432"}};
  book.next_pick = "/tmp/a.vcf";
  // The directory key has neither plus nor spaces, while the picked number has both.
  stand_in().put_state("contact-directory", {{"6591234567", {{"account", "tavikaccountid42"}}}});
  run(fetch_device_contacts(status(), rows()));
  EXPECT_EQ(contacts::CONTACT_JOINED.peek().entries_size(), 0) << "the first list is remembered silently";

  // Now Bo is in the directory, so the next listing shows him on the platform for the first time
  // and makes one event.
  stand_in().put_state("contact-directory",
                       {{"6598765432", {{"account", "tavikaccountid43"}, {"handle", "bo"}}}});
  run(fetch_contacts(rows()));
  ASSERT_EQ(contacts::CONTACT_JOINED.peek().entries_size(), 1);
  const auto& event = contacts::CONTACT_JOINED.peek().entries(0);
  // The event carries the number as the contact row has it, not the bare digits of the directory
  // key.
  EXPECT_EQ(event.phone(), "+65 9876 5432");
  EXPECT_EQ(event.account(), "tavikaccountid43");
  EXPECT_EQ(event.handle(), "bo");
  EXPECT_EQ(rows().peek().size(), 2u);

  run(fetch_contacts(rows()));
  EXPECT_EQ(contacts::CONTACT_JOINED.peek().entries_size(), 1) << "a match already seen makes no event";
}

TEST(ContactJoined, KeepsTheNewestHundred) {
  app_client_store::testing::start_fresh_account();
  // Spends the first call, which is remembered silently, on an empty list. Otherwise 1000 would
  // make no event, the remaining 100 would just fit, and the limit would not be tested.
  contacts::record_contact_joined_events({}, 1);
  for (int i = 0; i < 101; ++i)
    contacts::record_contact_joined_events(
        {{.name = "n", .phone = std::to_string(1000 + i), .on_platform = true, .account = "tavikaccountid9"}},
        i);
  const auto& list = contacts::CONTACT_JOINED.peek();
  ASSERT_EQ(list.entries_size(), contacts::kMaxContactJoinedEvents);
  // The newest event comes first. Numbers 1000 to 1100 make 101 events, so the oldest, 1000, has
  // dropped off and 1001 is last.
  EXPECT_EQ(list.entries(0).phone(), "1100");
  EXPECT_EQ(list.entries(99).phone(), "1001");
  // Keeps the hundred events from reaching the tests that follow.
  app_client_store::testing::start_fresh_account();
}

// Text that cannot be parsed, a top level that is not an object and a missing status all become
// "error". "empty" turns into "ok", and another word such as "timeout" passes through unchanged.
TEST(ContactsAnswers, AddressBookAnswersAreReadWarily) {
  const struct {
    const char* text;
    const char* status;
    std::size_t picked;
  } cases[] = {
      {"", "error", 0},
      {"not json", "error", 0},
      {"[]", "error", 0},
      {R"({})", "error", 0},
      {R"({"status":"empty"})", "ok", 0},
      {R"({"status":"ok","contacts":[{"name":"A","tel":"1"},{"name":"B","tel":"  "},{"tel":"2"},7]})", "ok",
       2},
      {R"({"status":"timeout"})", "timeout", 0},
  };
  for (const auto& c : cases) {
    const AddressBookAnswer answer = parse_address_book_answer(c.text);
    EXPECT_EQ(answer.status, c.status) << c.text;
    EXPECT_EQ(answer.contacts.size(), c.picked) << c.text;
  }
}

TEST(ContactsAnswers, OnlyAFinitePositionCounts) {
  // Folds the result into one string so that a single comparison covers method and label, and
  // checks in passing that the given time is stored.
  auto label = [](std::string_view answer) -> std::optional<std::string> {
    auto found = nearby_location(answer, 77);
    if (!found) return std::nullopt;
    EXPECT_EQ(found->set_at_ms(), 77);
    return found->method() + " " + found->label();
  };
  EXPECT_EQ(label(R"({"via":"ip","lat":1.290271,"lng":103.85})"), "ip 1.29027, 103.85000");
  EXPECT_EQ(label(R"({"via":"gps","lat":-33.5,"lng":151})"), "gps -33.50000, 151.00000");
  // Each text breaks one rule, such as a missing lat, a source that is not accepted, or a number
  // given as a string. 1e999 is valid JSON syntax but too large for a double, so it cannot be a
  // finite position.
  for (const char* hostile : {"", "{}", R"({"via":"gps","lng":1})", R"({"via":"denied","lat":1,"lng":1})",
                              R"({"via":"ip","lat":"1","lng":1})", R"({"via":"ip","lat":1e999,"lng":1})",
                              R"({"via":"ip","lat":null,"lng":1})", R"({"via":7,"lat":1,"lng":1})", "[1,2]"})
    EXPECT_EQ(label(hostile), std::nullopt) << hostile;
}

// At 29 days visibility stays on; at exactly 30 it goes off with the notice. Without a stored
// location it goes off too, but with no notice, as nothing had grown old.
TEST(NearbyExpiry, ThirtyDaysTurnsVisibleOffAndRaisesTheNotice) {
  const std::int64_t now = 1'800'000'000'000;
  const std::int64_t day = 86'400'000;
  const struct {
    std::optional<std::int64_t> set_at;  // none: no stored location
    bool visible_after;
    bool notice;
  } cases[] = {{now - 29 * day, true, false}, {now - 30 * day, false, true}, {std::nullopt, false, false}};
  for (const auto& c : cases) {
    // Each case needs its own account, or the location saved by the case before would still be
    // found when none is expected.
    app_client_store::testing::start_fresh_account();
    app::save_nearby_visible(true);
    if (c.set_at) {
      store::LobbyLocation location;
      location.set_set_at_ms(*c.set_at);
      location.set_lat(1);
      lobby_location::save_lobby_location(location);
    }
    EXPECT_EQ(expire_nearby_visibility(now), c.notice);
    EXPECT_EQ(app::NEARBY_VISIBLE.peek(), c.visible_after);
    // Asks for the start-up value as well as the live signal, so a change that never reached
    // storage would fail here.
    EXPECT_EQ(app::init_nearby_visible(), c.visible_after) << "stored as well";
  }
  app_client_store::testing::start_fresh_account();
  EXPECT_FALSE(expire_nearby_visibility(now)) << "nothing to do while Nearby is off";
}

}  // namespace
}  // namespace tavik::contacts_list
