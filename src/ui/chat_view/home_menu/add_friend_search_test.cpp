// The Add Friend dialog's derivations: the query's kind and number, the
// dial-code list, the rows for a search answer with the user's own row, their
// texts and chats, and the empty box.
#include "src/ui/chat_view/home_menu/add_friend_search.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client_store/testing/fresh_account.h"
#include "src/ui/chat_messages_api/dm_routes/dm_peer_hints.h"
#include "src/ui/local_store/testing/sign_in.h"

namespace tavik::chat_view::home_menu {
namespace {

// Finding rows by name keeps the tests independent of the table's order. An unknown name records a
// failure without stopping the test, which then goes on with row 0.
std::uint32_t row_named(std::string_view name) {
  for (std::uint32_t i = 0; i < onboarding::kCountryCount; ++i) {
    if (onboarding::COUNTRY_TABLE[i].name == name) return i;
  }
  ADD_FAILURE() << name;
  return 0;
}

// Keeps the order of the rows, so the comparisons below check order as well as content.
std::vector<std::string> names_of(const std::vector<std::uint32_t>& rows) {
  std::vector<std::string> names;
  for (std::uint32_t i : rows) names.emplace_back(onboarding::COUNTRY_TABLE[i].name);
  return names;
}

// The defaulted arguments leave phone, country and mutual friends blank or 0, so a test spells out
// just what matters to it.
wire::UserSearchHit hit(std::string id, std::string username, std::string name, std::string phone = "",
                        std::string country = "", std::uint32_t mutual = 0) {
  wire::UserSearchHit h;
  h.set_tavikaccountid(std::move(id));
  h.set_username(std::move(username));
  h.set_display_name(std::move(name));
  h.set_phone_e164(std::move(phone));
  h.set_country(std::move(country));
  h.set_mutual_friends_count(mutual);
  return h;
}

// The account id is the one SetUp signs in with. found_rows compares against this struct while
// found_row_chat reads the signed-in id, so the two must stay equal.
const OwnAccount kOwn{.account_id = "tavikaccountid7",
                      .display_name = "Avery Demo",
                      .username = "avery",
                      .phone = "+65 8123 4567"};

// Runs the tests with a signed-in account, because direct chat ids are built from both accounts:
// user 7 and peer 9003 give "app-id-dm:tavikaccountid7-tavikaccountid9003".
class AddFriendSearch : public ::testing::Test {
 protected:
  void SetUp() override {
    app_client_store::testing::start_fresh_account();
    local_store::testing::sign_in_as("tavikaccountid7");
  }
  void TearDown() override { app_client_store::testing::start_fresh_account(); }
};

// The cases sit on both sides of each limit: 2 against 3 digits, 1 against 2 letters, and 2
// against 3 characters after the "@".
TEST_F(AddFriendSearch, ClassificationTable) {
  const struct {
    const char* query;
    QueryKind kind;
  } cases[] = {
      {"9123", QueryKind::Phone},
      {"  +65 9123-4567 ", QueryKind::Phone},
      {"12", QueryKind::Name},     // two digits are no number
      {"ab12", QueryKind::Name},   // two letters and two digits
      {"ab123", QueryKind::Name},  // two letters rule out a phone
      {"a123", QueryKind::Phone},  // one letter and three digits
      {"drew@mail.com", QueryKind::Email},
      {" drew@mail.com ", QueryKind::Email},  // trimmed first
      {"drew@m.c", QueryKind::Email},         // three characters after "@"
      {"drew@m.", QueryKind::Name},           // two characters after "@"
      {"drew@mailcom", QueryKind::Name},      // no "." in the domain
      {"drew @mail.com", QueryKind::Name},    // white space inside
      {"@drew", QueryKind::Name},
      {"dre", QueryKind::Name},
      {"", QueryKind::Name},
      {"123@4.56", QueryKind::Phone},  // a number is tested before an e-mail
      {"user1234@mail.com", QueryKind::Email},
  };
  // The query is streamed into the message, so a failing row of the table can be told from the
  // others.
  for (const auto& c : cases) EXPECT_EQ(classify_query(c.query), c.kind) << c.query;
}

// Each row checks the full number and the completeness together, since the first drops a typed
// dial prefix while the second counts it.
TEST_F(AddFriendSearch, NormalisationAndCompletenessTable) {
  const std::uint32_t us = row_named("United States");
  const struct {
    const char* query;
    std::uint32_t dial;
    const char* normalized;
    bool incomplete;
  } cases[] = {
      {"9123 4567", 0, "6591234567", false},
      {"+65 9123-4567", 0, "6591234567", false},
      {"9123", 0, "659123", true},         // 4 digits under "+65"
      {"912 3456", 0, "659123456", true},  // 7 of 8
      {"6591", 0, "6591", true},           // the typed prefix is counted, and dropped
      {"555 1234", us, "15551234", true},  // 7 digits under "+1"
      {"555 123 4567", us, "15551234567", false},
      {"1 555 123 4567", us, "15551234567", false},
      {"9123 4567", 214, "6591234567", false},  // out of range: Singapore
      {"9123 4567", 4000000000u, "6591234567", false},
      {"dre", 0, "65", false},  // a name is never an incomplete phone query
  };
  // "1 555 123 4567" and "555 123 4567" must give the same "15551234567": the leading 1 is taken
  // off as the dial code and put back once.
  for (const auto& c : cases) {
    EXPECT_EQ(normalize_phone_query(c.query, c.dial), c.normalized) << c.query;
    EXPECT_EQ(is_incomplete_phone_query(c.query, c.dial), c.incomplete) << c.query;
  }
  // Index 214 is the first one past the table, so it checks the exact edge of the fallback to row
  // 0.
  EXPECT_EQ(dial_row(214).dial_code, "+65");
  EXPECT_EQ(dial_row(us).dial_code, "+1");
}

TEST_F(AddFriendSearch, DialPickerFiltering) {
  const std::uint32_t uk = row_named("United Kingdom");
  // Digits match anywhere in the code, not just at its start, which is why Angola with +244 is
  // found by "44".
  EXPECT_EQ(names_of(dial_picker_rows("44", std::nullopt)),
            (std::vector<std::string>{"Angola", "Guernsey", "Isle of Man", "Jersey", "United Kingdom"}));
  EXPECT_EQ(names_of(dial_picker_rows("united", std::nullopt)),
            (std::vector<std::string>{"United Arab Emirates", "United Kingdom", "United States"}));
  // Checks trimming and case folding at once. A home country is passed too, but a non-blank query
  // gives it no special place.
  EXPECT_EQ(names_of(dial_picker_rows(" UNITED K", uk)), (std::vector<std::string>{"United Kingdom"}));
  EXPECT_TRUE(dial_picker_rows("zzz", std::nullopt).empty());

  // A blank query: the home country first, then every other row once.
  const std::vector<std::uint32_t> all = dial_picker_rows("  ", uk);
  // The size check together with the count of 1 below shows that moving the home country to the
  // front neither drops nor repeats it.
  ASSERT_EQ(all.size(), onboarding::kCountryCount);
  EXPECT_EQ(all[0], uk);
  // After the home country the table starts again at row 0, as the United Kingdom is not that row.
  EXPECT_EQ(all[1], 0u);
  EXPECT_EQ(std::count(all.begin(), all.end(), uk), 1);
  // A home index out of range is left out.
  EXPECT_EQ(dial_picker_rows("", 214u).front(), 0u);
}

// The expected flags give both the number of rows and their order: {true, false} means the own row
// first, then the hit.
TEST_F(AddFriendSearch, OwnRowRules) {
  // This hit stays in the list even for "ave", because hits of a name query are not filtered again
  // on the client.
  const std::vector<wire::UserSearchHit> drew{hit("tavikaccountid9003", "drew", "Drew Lane")};
  struct Case {
    const char* what;
    const char* query;
    std::vector<wire::UserSearchHit> hits;
    std::vector<bool> own_flags;
  } cases[] = {
      {"profile name matches: own row first", "ave", drew, {true, false}},
      {"user name matches with a leading @", "@AVE", drew, {true, false}},
      {"no match: no own row", "dre", drew, {false}},
      {"own account among the hits by id", "ave", {hit("tavikaccountid7", "x", "Avery Demo")}, {true}},
      {"own account among the hits by user name", "ave", {hit("tavikaccountid1", "@Avery", "A")}, {true}},
      {"own phone matches a complete phone query", "8123 4567", {}, {true}},
      {"an incomplete phone query gets no own row", "8123", {}, {}},
      {"blank query", "  ", {}, {}},
  };
  // found_rows runs with dial index 0, "+65", so "8123 4567" becomes "6581234567" and equals the
  // digits of the own phone, while "8123" is too short to be compared.
  for (const Case& c : cases) {
    std::vector<bool> flags;
    for (const FoundRow& row : found_rows(c.query, 0, c.hits, kOwn)) flags.push_back(row.own);
    EXPECT_EQ(flags, c.own_flags) << c.what;
  }
  // The row is copied out, since the vector is a temporary. at() throws on an empty list, so a
  // missing row fails the test instead of reading past the end.
  const FoundRow own = found_rows("ave", 0, {}, kOwn).at(0);
  EXPECT_EQ(own.account_id, "");
  EXPECT_EQ(own.mutual_friends, 0u);
  EXPECT_EQ(found_row_third_line(own), std::string(kOwnRowHint));
  // The chat is "self" although the synthetic row has an empty account id.
  EXPECT_EQ(found_row_chat(own, QueryKind::Name), (FoundChat{"self", "Self (Only You)"}));
}

// The two numbers differ in the last digit alone, so a prefix or partial comparison would wrongly
// keep both.
TEST_F(AddFriendSearch, PhoneQueriesKeepExactNumbersOnly) {
  const std::vector<wire::UserSearchHit> hits{
      hit("tavikaccountid9003", "drew", "Drew Lane", "+65 9123 4567", "SG"),
      hit("tavikaccountid9001", "blake", "Blake", "+65 9123 4568")};
  const std::vector<FoundRow> rows = found_rows("9123 4567", 0, hits, kOwn);
  ASSERT_EQ(rows.size(), 1u);
  // The name line shows the phone exactly as received, while the chat title below is formatted
  // anew from its digits "6591234567".
  EXPECT_EQ(found_row_name(rows[0], QueryKind::Phone), "+65 9123 4567");
  EXPECT_EQ(found_row_details(rows[0], QueryKind::Phone),
            (std::vector<std::string>{"tavikaccountid9003", "SG"}));
  EXPECT_EQ(found_row_chat(rows[0], QueryKind::Phone),
            (FoundChat{"app-id-dm:tavikaccountid7-tavikaccountid9003", "+65 9123 4567"}));

  // The same hit found by name.
  const FoundRow by_name = found_rows("drew", 0, hits, kOwn).at(0);
  // The same account now shows its display name and "@drew", and the chat title changes with it,
  // but the chat id stays the same.
  EXPECT_EQ(found_row_name(by_name, QueryKind::Name), "Drew Lane");
  EXPECT_EQ(found_row_details(by_name, QueryKind::Name), (std::vector<std::string>{"@drew \u00b7 SG"}));
  EXPECT_EQ(found_row_chat(by_name, QueryKind::Name),
            (FoundChat{"app-id-dm:tavikaccountid7-tavikaccountid9003", "Drew Lane"}));
  // The key takes the chat title, which for a name query is the display name.
  EXPECT_EQ(found_row_key(0, by_name, found_row_chat(by_name, QueryKind::Name)), "home-search-0-Drew Lane");
}

TEST_F(AddFriendSearch, RowTextsAndHostileIds) {
  FoundRow row{.display_name = "X", .country = "SG"};
  EXPECT_EQ(found_row_details(row, QueryKind::Name), (std::vector<std::string>{"SG"}));
  row.country.clear();
  // With neither user name nor country there is no detail line at all, rather than one blank line.
  EXPECT_TRUE(found_row_details(row, QueryKind::Name).empty());
  EXPECT_EQ(found_row_third_line(row), std::nullopt);
  row.mutual_friends = 1;
  EXPECT_EQ(found_row_third_line(row), "1 mutual friend");
  row.mutual_friends = 12;
  EXPECT_EQ(found_row_third_line(row), "12 mutual friends");

  // An id that is no account id gives a row without a chat; its key uses the name.
  for (const char* id : {"", "tavikaccountid", "tavikaccountid9003/../x", "<script>", "tavikaccountid7"}) {
    // The ids are in turn empty, without a number, followed by extra characters, markup, and the
    // signed-in account itself. The last has a valid form, but a row not marked as own gets no
    // direct chat with oneself.
    row.account_id = id;
    EXPECT_EQ(found_row_chat(row, QueryKind::Name), std::nullopt) << id;
  }
  // Without a chat the key falls back to the display name, so such a row still has a key.
  EXPECT_EQ(found_row_key(3, row, std::nullopt), "home-search-3-X");
}

// "9123" and "9123 4567" differ just in completeness, 4 and 8 digits under "+65", and so get
// different texts. The last check passes false for rows_empty: listed rows suppress the box.
TEST_F(AddFriendSearch, EmptyStates) {
  EXPECT_EQ(add_friend_empty_text("", 0, true), std::nullopt);
  EXPECT_EQ(add_friend_empty_text("   ", 0, true), std::nullopt);
  EXPECT_EQ(add_friend_empty_text("9123", 0, true), kAddFriendIncompletePhoneText);
  EXPECT_EQ(add_friend_empty_text("9123 4567", 0, true), kAddFriendNoMatchText);
  EXPECT_EQ(add_friend_empty_text("dre", 0, true), kAddFriendNoMatchText);
  EXPECT_EQ(add_friend_empty_text("dre", 0, false), std::nullopt);
}

TEST_F(AddFriendSearch, PeerHintsNameHowEachRowWasFound) {
  // One row with a chat, one without an account id and one own row; just the first may leave a
  // hint.
  const std::vector<FoundRow> rows{
      {.display_name = "Drew", .phone = "+65 9123 4567", .account_id = "tavikaccountid9003"},
      {.display_name = "No id"},
      {.display_name = "Me", .own = true}};
  // The calls below reuse these rows and change nothing but the query, so the recorded method
  // follows from the query's kind.
  remember_found_row_hints("9123 4567", rows);
  const auto hint = api::recorded_dm_hint("app-id-dm:tavikaccountid7-tavikaccountid9003");
  ASSERT_TRUE(hint);
  EXPECT_EQ(hint->method, "phone number");
  // For a phone query the second field holds the digits of the row's phone, dial code included,
  // not the typed "9123 4567".
  EXPECT_EQ(hint->second, "6591234567");

  remember_found_row_hints(" drew@mail.com ", rows);
  // The third field carries the e-mail without the blanks typed around it. The room is the same as
  // before, so the newer hint is the one read back.
  EXPECT_EQ(api::recorded_dm_hint("app-id-dm:tavikaccountid7-tavikaccountid9003")->third, "drew@mail.com");
  remember_found_row_hints("drew", rows);
  EXPECT_EQ(api::recorded_dm_hint("app-id-dm:tavikaccountid7-tavikaccountid9003")->method, "username");
  // After three calls that included the own row, there is still no hint for its chat.
  EXPECT_EQ(api::recorded_dm_hint("self"), std::nullopt);
}

}  // namespace
}  // namespace tavik::chat_view::home_menu
