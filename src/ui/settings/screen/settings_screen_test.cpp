/*
 * Drives the Settings tab in a test DOM and checks its pages, rows, dialogs, layers and log-out
 * question, along with the plain functions that make its texts. Most tests mount Screen, whose
 * callbacks count into the global calls; the log-out tests also mount LogOutHost, which shows that
 * dialog alone. State lives in global signals and stores, so the fixture resets them around each
 * test. After a click the result is checked at once, while a signal or store changed directly
 * needs dom.settle() first.
 */
#include "src/ui/settings/screen/settings_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "client_store/testing/fresh_account.h"
#include "client_store/typed_access.h"
#include "config/app_config.h"
#include "src/ui/archives/archive_store.h"
#include "src/ui/birthday/birthday.h"
#include "src/ui/chat_messages_api/account/proto/account_records.pb.h"
#include "src/ui/contacts/lobby_location/lobby_location.h"
#include "src/ui/local_store/me_cache.h"
#include "src/ui/local_store/testing/sign_in.h"
#include "src/ui/pin_gate/pin_gate.h"
#include "src/ui/settings/screen/log_out_losses.h"
#include "src/ui/settings/screen/settings_credits.h"
#include "src/ui/settings/screen/settings_dialogs.h"
#include "src/ui/settings/screen/settings_pages.h"
#include "src/ui/settings/screen/settings_texts.h"
#include "src/ui/settings/settings_page.h"
#include "src/ui/state/device_time/device_time.h"
#include "src/ui/state/le_mode/le_mode.h"
#include "src/ui/state/ui_flags/ui_flags.h"
#include "veltra/testing/test_dom.h"

namespace tavik::settings {
namespace {

using veltra::ElementId;
using veltra::testing::TestDom;

// One counter per shell callback. All are int so that a table row can point at any of them with an
// int Calls::* member pointer.
struct Calls {
  int account = 0;
  int sign_out = 0;
  int whatsapp = 0;
  int telegram = 0;
  int wechat = 0;
  int le_inspect = 0;
};
// Global because Screen and LogOutHost are plain functions and cannot capture anything from a
// test. SetUp sets it back to zero.
Calls calls;

veltra::Element Screen() {
  return veltra::component(SettingsScreen, {.on_open_account = [] { ++calls.account; },
                                            .on_sign_out = [] { ++calls.sign_out; },
                                            .on_import_whatsapp = [] { ++calls.whatsapp; },
                                            .on_import_telegram = [] { ++calls.telegram; },
                                            .on_import_wechat = [] { ++calls.wechat; },
                                            .on_le_inspect = [] { ++calls.le_inspect; }});
}

// Puts an account record in the cache. The id is stored as given, so blanks can be passed to see
// whether the screen falls back to the session's id.
void store_me(const std::string& id, std::uint64_t used_bytes) {
  api::MeResp me;
  me.set_tavikaccountid(id);
  me.set_storage_used_bytes(used_bytes);
  app_client_store::set_value(local_store::kMeCacheKey, me);
}

// The signals outlive a test, so they are reset before it and again after it; a page or mode left
// open would otherwise change what the next test mounts.
class SettingsScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app_client_store::testing::start_fresh_account();
    calls = {};
    SETTINGS_PAGE.set({});
    le_mode::LE_SESSION_ACTIVE.set(false);
    le_mode::LE_INSPECTING.set(std::nullopt);
    ui_flags::SIGN_IN_PREPARATION_OPEN.set(false);
  }
  void TearDown() override {
    SETTINGS_PAGE.set({});
    le_mode::LE_SESSION_ACTIVE.set(false);
    le_mode::LE_INSPECTING.set(std::nullopt);
    app_client_store::testing::start_fresh_account();
  }

  // For elements that must be there. To check that something is absent, use find_by_attribute
  // directly.
  static ElementId by_test(const TestDom& dom, std::string_view name) {
    const auto found = dom.find_by_attribute("data-app-test", name);
    EXPECT_TRUE(found) << name;
    return *found;
  }
  // Finds the subtitle of one row by climbing from each subtitle through its parents until it
  // meets the row. "<no row>" means the row itself is missing, while an empty string means the row
  // is there without a subtitle.
  static std::string subtitle(const TestDom& dom, std::string_view row_id) {
    const auto row = dom.find_by_id(row_id);
    if (!row) return "<no row>";
    const auto sub = dom.find_all_by_attribute("data-settings-subtitle", "1");
    for (const ElementId s : sub) {
      for (auto* n = dom.node(s).parent(); n != nullptr; n = n->parent()) {
        if (n->id() == *row) return dom.text(s);
      }
    }
    return {};
  }
  // Counts the scripts of the document whose source contains the text, which is how a toast shows
  // up here. Scripts stay in the document, so the number grows over a test: a second refusal gives
  // 2, not 1.
  static std::size_t toasts(const TestDom& dom, std::string_view text) {
    std::size_t n = 0;
    for (const auto& script : const_cast<TestDom&>(dom).document().scripts()) {
      n += script->source().find(text) != std::string::npos ? 1 : 0;
    }
    return n;
  }
  // The attribute sits on the overlay's outer element, which is also the backdrop that tests
  // click.
  static bool modal(const TestDom& dom, std::string_view name) {
    return dom.find_by_attribute("data-modal", name).has_value();
  }
};

// The keys in the order they are compared; each opens its page under its
// title with a way back, and anything else shows the card alone.
TEST_F(SettingsScreenTest, EachKeyOpensItsPageAndAnUnknownKeyOnlyTheCard) {
  // The last two rows are near misses, a trailing space and a lower-case letter, and show that
  // keys are compared exactly.
  const struct {
    const char* key;
    const char* page_id;
    const char* shows;  // an id the page draws, "*" for a page without one; empty: the coming-soon card
  } cases[] = {
      {"Delete account", "settings-page-delete-account", "*"},
      {"Birthday", "settings-page-birthday", "*"},
      {"Devices", "settings-page-my-devices", "*"},
      {"Permissions", "settings-page-permissions", "*"},
      {"Language", "settings-page-language", "*"},
      {"Device Time", "settings-page-device-time", "*"},
      {"Location", "settings-page-location", "location-page"},
      {"Voice", "settings-page-voice", "*"},
      {"OCD Easy on Brain", "settings-page-ocd-easy-on-brain", "ocd-easy-on-brain"},
      {"Block list", "settings-page-block-list", "block-list-page"},
      {"Birthday ", "settings-page-unknown", ""},
      {"devices", "settings-page-unknown", ""},
  };
  std::vector<std::string> keys;
  // Compares the whole list, so a row added, dropped or moved in the table fails here even if the
  // cases above are not touched.
  for (const SettingsPageEntry& page : settings_pages()) keys.emplace_back(page.key);
  EXPECT_EQ(keys, (std::vector<std::string>{"Delete account", "Birthday", "Devices", "Permissions",
                                            "Language", "Device Time", "Location", "Voice",
                                            "OCD Easy on Brain", "Block list"}));
  // One DOM serves all the cases, which works because each ends back on the root.
  TestDom dom(Screen);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    SETTINGS_PAGE.set(c.key);
    dom.settle();
    EXPECT_TRUE(dom.find_by_attribute("data-settings-page", c.page_id));
    EXPECT_FALSE(dom.find_by_attribute("data-settings-root", "1"));
    // Holds for unknown keys too: the header shows the key itself, not a title from the table.
    EXPECT_EQ(dom.text(*dom.find_by_id("settings-title")), c.key);
    if (std::string(c.shows).empty()) {
      // Equality on the whole frame's text proves that nothing but the card is drawn.
      EXPECT_EQ(dom.text(*dom.find_by_attribute("data-settings-page", c.page_id)),
                "Settings page coming soon.");
    } else {
      if (std::string(c.shows) != "*") EXPECT_TRUE(dom.find_by_id(c.shows));
      EXPECT_FALSE(dom.find_by_attribute("data-settings-coming-soon", "1"));
    }
    dom.click(*dom.find_by_id("settings-back"));
    EXPECT_EQ(SETTINGS_PAGE.peek(), "");
    EXPECT_TRUE(dom.find_by_attribute("data-settings-root", "1"));
    EXPECT_EQ(dom.text(*dom.find_by_id("settings-title")), "Settings");
    // The root has no way back, so the button has to go along with the page.
    EXPECT_FALSE(dom.find_by_id("settings-back"));
  }
}

TEST_F(SettingsScreenTest, RowsOpenTheirPagesAndRunTheShellsHandlers) {
  TestDom dom(Screen);
  // A row either opens a page or runs a callback. For the second kind the key is empty, so the
  // check below also proves that no page opened.
  const struct {
    const char* row;
    const char* key;  // the page it opens, or empty
    int Calls::*counter;
  } cases[] = {
      {"settings-entry-ocd-easy-on-brain", "OCD Easy on Brain", nullptr},
      {"settings-entry-account", "", &Calls::account},
      {"settings-entry-birthday", "Birthday", nullptr},
      {"settings-entry-location", "Location", nullptr},
      {"settings-entry-devices", "Devices", nullptr},
      {"settings-entry-permissions", "Permissions", nullptr},
      {"settings-entry-import-from-whatsapp", "", &Calls::whatsapp},
      {"settings-entry-import-from-telegram", "", &Calls::telegram},
      {"settings-entry-import-from-wechat", "", &Calls::wechat},
      {"settings-entry-block-list", "Block list", nullptr},
      {"settings-entry-delete-account", "Delete account", nullptr},
      {"settings-app-entry-voice", "Voice", nullptr},
      {"settings-app-entry-language", "Language", nullptr},
      {"settings-app-entry-permissions", "Permissions", nullptr},
      {"settings-app-entry-device-time", "Device Time", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    // A copy of the counters, so each case checks a growth of one whatever the earlier cases have
    // added.
    const Calls before = calls;
    dom.click(*dom.find_by_id(c.row));
    EXPECT_EQ(SETTINGS_PAGE.peek(), c.key);
    if (c.counter != nullptr) EXPECT_EQ(calls.*c.counter, before.*c.counter + 1);
    // The rows exist only on the root, so the page is closed before the next row is looked up.
    SETTINGS_PAGE.set({});
    dom.settle();
  }
  EXPECT_FALSE(dom.find_by_id("settings-app-entry-law-enforcement-inspection")) << "outside the mode";
  dom.click(*dom.find_by_id("settings-app-entry-revisit-bootcamp"));
  EXPECT_TRUE(ui_flags::SIGN_IN_PREPARATION_OPEN.peek());
  dom.click(by_test(dom, "settings-profile"));
  // Two, because the account row in the table counted once and the profile card now runs the same
  // callback.
  EXPECT_EQ(calls.account, 2);
}

TEST(SettingsTexts, SubtitlesAndSizes) {
  using birthday::BirthdayParts;
  // Month 13 has no name and shows as "?", while year 0 counts as no birthday at all.
  const struct {
    std::optional<BirthdayParts> parts;
    const char* text;
  } birthdays[] = {
      {BirthdayParts{1990, 7, 4}, "Jul 4 1990"},
      {BirthdayParts{2001, 12, 31}, "Dec 31 2001"},
      {BirthdayParts{1990, 13, 4}, "? 4 1990"},
      {BirthdayParts{0, 7, 4}, "Not set yet \u2014 required for Nearby & Global Lobby"},
      {std::nullopt, "Not set yet \u2014 required for Nearby & Global Lobby"},
  };
  for (const auto& c : birthdays) EXPECT_EQ(birthday_summary(c.parts), c.text);
  // 30 February does not exist, so parsing it must lead to the same text as no birthday.
  EXPECT_EQ(birthday_summary(birthday::parse_birthday("1990-02-30")),
            "Not set yet \u2014 required for Nearby & Global Lobby");

  // Sets all four fields, empty strings included, so each check below controls which of them the
  // summary can use.
  const auto location = [](const char* place, const char* label, double lat, double lng) {
    store::LobbyLocation l;
    l.set_place(place);
    l.set_label(label);
    l.set_lat(lat);
    l.set_lng(lng);
    return std::optional<store::LobbyLocation>(l);
  };
  // The checks go down the order of preference: the place, then the label, then the coordinates
  // with four decimals. Rounding goes to the nearest, so 59.91274 gives 59.9127 and -10.74616
  // gives -10.7462.
  EXPECT_EQ(location_summary(std::nullopt), "Not set");
  EXPECT_EQ(location_summary(location("Oslo, Norway", "59.91270, 10.74610", 59.9127, 10.7461)),
            "Oslo, Norway");
  EXPECT_EQ(location_summary(location("", "59.91270, 10.74610", 59.9127, 10.7461)), "59.91270, 10.74610");
  EXPECT_EQ(location_summary(location("", "", 59.91274, -10.74616)), "59.9127, -10.7462");

  EXPECT_EQ(pin_gate_summary(false), "Per-action PIN gates against accidental delete / edit");
  EXPECT_EQ(pin_gate_summary(true), "Some gates ON \u00b7 per-action PIN protection");

  // Units step by 1024 and bytes have no decimals: 1023 is still "1023 B", and 1536 / 1024 gives
  // "1.5 KB". TB is the largest unit, so bigger values keep counting in it: 2^60 / 2^40 = 1048576.
  // The largest 64-bit value is one byte short of 2^64 and rounds to 2^24 = 16777216.0 TB.
  const struct {
    std::uint64_t bytes;
    const char* text;
  } sizes[] = {
      {0, "0 B"},
      {1, "1 B"},
      {1023, "1023 B"},
      {1024, "1.0 KB"},
      {1536, "1.5 KB"},
      {1048576, "1.0 MB"},
      {1099511627776ull * 1024 * 1024, "1048576.0 TB"},
      {1125899906842624ull, "1024.0 TB"},
      {std::numeric_limits<std::uint64_t>::max(), "16777216.0 TB"},
  };
  for (const auto& c : sizes) EXPECT_EQ(storage_used_text(c.bytes), c.text) << c.bytes;
}

TEST(SettingsTexts, TheAccountIdIsTheRecordsElseTheSessionsTrimmed) {
  using Id = std::optional<std::string_view>;
  // A value of nothing but blanks counts as missing, so "   " in the record gives way to the
  // session's id, and two blank values give no id at all.
  const struct {
    Id record;
    Id session;
    std::optional<std::string> shown;
  } cases[] = {
      {"tavikaccountid7", "tavikaccountid9", "tavikaccountid7"},
      {"  tavikaccountid7\n", std::nullopt, "tavikaccountid7"},
      {"   ", " tavikaccountid9 ", "tavikaccountid9"},
      {std::nullopt, "tavikaccountid9", "tavikaccountid9"},
      {"", "  ", std::nullopt},
      {std::nullopt, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(private_account_id(c.record, c.session), c.shown);
}

// The subtitles follow the stores on the next render.
TEST_F(SettingsScreenTest, SubtitlesFollowTheStoredValues) {
  // First the texts of a fresh account, before anything is stored.
  TestDom dom(Screen);
  EXPECT_EQ(subtitle(dom, "settings-entry-ocd-easy-on-brain"),
            "Per-action PIN gates against accidental delete / edit");
  EXPECT_EQ(subtitle(dom, "settings-entry-birthday"),
            "Not set yet \u2014 required for Nearby & Global Lobby");
  EXPECT_EQ(subtitle(dom, "settings-entry-location"), "Not set");
  EXPECT_EQ(subtitle(dom, "settings-app-entry-device-time"), "GMT+0");
  // Empty rather than "<no row>": the row is there but has no subtitle.
  EXPECT_EQ(subtitle(dom, "settings-entry-account"), "");
  // With no record cached the amount is a dash. A cached record with zero bytes shows "0 B"
  // instead, as the next test checks.
  EXPECT_EQ(dom.text(by_test(dom, "settings-storage-used")), "\u2014 used \u00b7 Unlimited storage");

  // All the stores change under the mounted screen and a single settle() follows, so the screen
  // has to pick them up without being mounted again.
  pin_gate::OCD_GATE_SIGNALS.send_gif.set(true);
  birthday::PROFILE_BIRTHDAY.set("1990-07-04");
  store::LobbyLocation l;
  // Neither place nor label is set, so the subtitle falls back to the coordinates.
  l.set_lat(1.5);
  l.set_lng(-2.25);
  lobby_location::save_lobby_location(l);
  // 330 minutes are 5 * 60 + 30, shown as "GMT+5:30".
  device_time::DEVICE_TZ_OFFSET_MINUTES.set(330);
  dom.settle();
  EXPECT_EQ(subtitle(dom, "settings-entry-ocd-easy-on-brain"),
            "Some gates ON \u00b7 per-action PIN protection");
  EXPECT_EQ(subtitle(dom, "settings-entry-birthday"), "Jul 4 1990");
  EXPECT_EQ(subtitle(dom, "settings-entry-location"), "1.5000, -2.2500");
  EXPECT_EQ(subtitle(dom, "settings-app-entry-device-time"), "GMT+5:30");
  // A global signal that SetUp and TearDown do not name, so the test puts it back itself.
  pin_gate::OCD_GATE_SIGNALS.send_gif.set(false);
}

TEST_F(SettingsScreenTest, StorageAndAccountIdComeFromTheCachedRecordAndTheSession) {
  {
    // Neither a record nor a session exists yet. The block ends this DOM before the stores change,
    // so each stage is checked on a screen mounted after its values were stored.
    TestDom dom(Screen);
    EXPECT_EQ(dom.text(by_test(dom, "settings-account-id")), "Pending allocation");
    EXPECT_EQ(dom.style(by_test(dom, "settings-account-id"), "color"), "var(--tc-text-secondary)");
    EXPECT_EQ(dom.text(by_test(dom, "settings-account-id-note")),
              "Your Tavik account ID will appear here after your next sign-in.");
  }
  // Signed in, with a blank id in the record: the session's id has to show.
  local_store::testing::sign_in_as("tavikaccountid9", "token");
  store_me("  ", 0);
  {
    TestDom dom(Screen);
    EXPECT_EQ(dom.text(by_test(dom, "settings-account-id")), "tavikaccountid9");
    EXPECT_EQ(dom.text(by_test(dom, "settings-storage-used")), "0 B used \u00b7 Unlimited storage");
  }
  // Record and session now disagree, and the record wins.
  store_me("tavikaccountid7", 1536);
  TestDom dom(Screen);
  EXPECT_EQ(dom.text(by_test(dom, "settings-account-id")), "tavikaccountid7");
  EXPECT_EQ(dom.style(by_test(dom, "settings-account-id"), "color"), "var(--tc-text-primary)");
  EXPECT_EQ(dom.text(by_test(dom, "settings-storage-used")), "1.5 KB used \u00b7 Unlimited storage");
  // rfind with position 0 looks only at the start, so a result of 0 means the note begins with
  // these words.
  EXPECT_EQ(dom.text(by_test(dom, "settings-account-id-note")).rfind("Give this ID to tavik support", 0), 0u);
}

TEST_F(SettingsScreenTest, LawEnforcementModeShowsTheInspectionAndRefusesChanges) {
  local_store::testing::sign_in_as("tavikaccountid9", "token");
  // Set before mounting, so the first render is already in the mode.
  le_mode::LE_SESSION_ACTIVE.set(true);
  TestDom dom(Screen);
  // No target yet: the inspection row, no viewing-as card.
  ASSERT_TRUE(dom.find_by_id("settings-app-entry-law-enforcement-inspection"));
  EXPECT_FALSE(dom.find_by_attribute("data-app-test", "le-viewing-as-row"));
  dom.click(*dom.find_by_id("settings-app-entry-law-enforcement-inspection"));
  EXPECT_EQ(calls.le_inspect, 1);

  // A refused row leaves the page signal empty and says so in a toast.
  dom.click(*dom.find_by_id("settings-entry-delete-account"));
  EXPECT_EQ(SETTINGS_PAGE.peek(), "");
  EXPECT_EQ(toasts(dom, "You can't do this in law enforcement mode"), 1u);
  dom.click(by_test(dom, "settings-profile"));
  // The profile card is refused as well: its callback must not run, and the toast count goes from
  // 1 to 2.
  EXPECT_EQ(calls.account, 0);
  EXPECT_EQ(toasts(dom, "You can't do this in law enforcement mode"), 2u);

  // Looking is still allowed in the mode: Devices opens, under its second page id.
  dom.click(*dom.find_by_id("settings-entry-devices"));
  EXPECT_TRUE(dom.find_by_attribute("data-settings-page", "settings-page-le-devices"));
  dom.click(*dom.find_by_id("settings-back"));

  // With a target chosen, the card that names it takes the place of the inspection row.
  le_mode::LeInspectionState target;
  target.set_target_tavikaccountid("tavikaccountid44");
  target.set_target_username("suspect");
  le_mode::LE_INSPECTING.set(target);
  dom.settle();
  EXPECT_FALSE(dom.find_by_id("settings-app-entry-law-enforcement-inspection"));
  const ElementId card = by_test(dom, "le-viewing-as-row");
  EXPECT_NE(dom.text(card).find("suspect"), std::string::npos);
  EXPECT_NE(dom.text(card).find("Viewing as law enforcement"), std::string::npos);
  dom.click(card);
  // Two, since the card runs the same callback as the row clicked earlier.
  EXPECT_EQ(calls.le_inspect, 2);
  EXPECT_TRUE(dom.find_by_attribute("data-app-test", "settings-le-log"));
  dom.click(by_test(dom, "settings-le-log"));
  EXPECT_TRUE(modal(dom, "le-log"));
  // Closes from the cross in the header; this dialog has no footer button.
  dom.click(*dom.find_by_attribute("data-settings-le-log-close", "1"));
  EXPECT_FALSE(modal(dom, "le-log"));

  // The target is still set here, so this shows that the card and the log's row depend on the mode
  // as well as on the target.
  le_mode::LE_SESSION_ACTIVE.set(false);
  dom.settle();
  EXPECT_FALSE(dom.find_by_attribute("data-app-test", "le-viewing-as-row")) << "outside the mode";
  EXPECT_FALSE(dom.find_by_attribute("data-app-test", "settings-le-log"));
}

// Every information dialog opens from its row or line, keeps a click inside
// its card and closes from its button or its backdrop.
TEST_F(SettingsScreenTest, InformationDialogsOpenAndCloseByTheirOwnControls) {
  // Each case fills exactly one of the first two fields, and the other is empty; open below picks
  // the lookup by that.
  const struct {
    const char* opener_id;    // a row's id
    const char* opener_test;  // or a line's data-app-test
    const char* modal;
    const char* title;
  } cases[] = {
      {"settings-entry-still-in-beta", "", "beta", "Still in beta"},
      {"settings-entry-message-deletion-history", "", "message-history", "Message Deletion & History"},
      {"settings-entry-how-message-deletion-works", "", "deletion-rules", "How message deletion works"},
      {"", "settings-privacy-notice", "privacy-notice", "Chat Privacy Notice"},
      {"", "settings-abuse-notice", "abuse-notice", "Do Not Abuse"},
  };
  TestDom dom(Screen);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.modal);
    // Called twice per case, because each dialog is closed once by its button and once by its
    // backdrop.
    const auto open = [&] {
      dom.click(std::string(c.opener_id).empty() ? by_test(dom, c.opener_test)
                                                 : *dom.find_by_id(c.opener_id));
    };
    open();
    ASSERT_TRUE(modal(dom, c.modal));
    const ElementId card = *dom.find_by_attribute("data-modal-card", c.modal);
    // The shared height of the information dialogs, between the log-out question at 9999 and the
    // full-screen layers at 10001.
    EXPECT_EQ(dom.style(*dom.find_by_attribute("data-modal", c.modal), "z-index"), "10000");
    // The card lies inside the backdrop element, so a click that bubbled up to it would close the
    // dialog.
    dom.click(card);
    dom.click(dom.node(card).children().back()->id());  // the footer around the button
    EXPECT_TRUE(modal(dom, c.modal)) << "a click inside the card stays there";
    EXPECT_TRUE(dom.find_by_text(c.title));
    dom.click(*dom.find_by_attribute("data-dialog-button", c.modal));
    EXPECT_FALSE(modal(dom, c.modal));
    open();
    // Clicks the outer element itself, which stands for the area around the card.
    dom.click(*dom.find_by_attribute("data-modal", c.modal));
    EXPECT_FALSE(modal(dom, c.modal)) << "the backdrop closes";
  }
}

TEST_F(SettingsScreenTest, LongTextsKeepTheirLineBreaks) {
  const struct {
    std::string_view text;
    std::size_t blocks;
    const char* inside;
  } cases[] = {
      {beta_text(), 5, "Thank you for trying tavik-chat during its beta phase.\n\n\"Beta\" means"},
      {message_history_text(), 8, "1) You can delete your OWN group messages, anytime.\nInside a group"},
      {deletion_rules_text(), 6, "as the archive.\n\nNote on encryption"},
  };
  for (const auto& c : cases) {
    // Blocks are separated by a blank line, so a text has one more block than it has "\n\n": four
    // separators make the five blocks of the beta text. The search moves on by two characters, so
    // no line break is counted in two separators.
    std::size_t blocks = 1;
    for (std::size_t at = c.text.find("\n\n"); at != std::string_view::npos; at = c.text.find("\n\n", at + 2))
      ++blocks;
    EXPECT_EQ(blocks, c.blocks);
    EXPECT_FALSE(c.text.ends_with("\n"));
    // Looks only for the first 20 characters of each passage; the checks after the loop match the
    // first two passages in full, line breaks included, and the end of the third.
    EXPECT_NE(c.text.find(std::string_view(c.inside).substr(0, 20)), std::string_view::npos) << c.inside;
  }
  EXPECT_NE(beta_text().find(std::string_view(cases[0].inside)), std::string_view::npos);
  EXPECT_NE(message_history_text().find(std::string_view(cases[1].inside)), std::string_view::npos);
  EXPECT_TRUE(
      deletion_rules_text().ends_with("Note on encryption: chat on tavik is UNENCRYPTED \u2014 our "
                                      "moderators can read messages, which is how we "
                                      "track and act on scams and abuse."));

  TestDom dom(Screen);
  dom.click(*dom.find_by_id("settings-entry-still-in-beta"));
  // Finding the element by the complete text shows that it is drawn in one piece; pre-wrap is then
  // what keeps the line breaks visible.
  const auto body = dom.find_by_text(beta_text());
  ASSERT_TRUE(body);
  EXPECT_EQ(dom.style(*body, "white-space"), "pre-wrap");
}

// Layers stack by z-index and none closes another; going back from the web
// page shows the root unchanged.
TEST_F(SettingsScreenTest, LayersStackAndTheWebPageUsesTheConfiguredSite) {
  TestDom dom(Screen);
  // Opens four things one over another. The clicks go straight to the elements, so controls of the
  // root can be used even while a layer covers them.
  dom.click(by_test(dom, "settings-sign-out"));
  dom.click(*dom.find_by_id("settings-entry-still-in-beta"));
  dom.click(by_test(dom, "settings-footer-credits"));
  dom.click(by_test(dom, "settings-footer-terms-of-use"));
  EXPECT_TRUE(modal(dom, "log-out"));
  EXPECT_TRUE(modal(dom, "beta"));
  EXPECT_EQ(dom.style(*dom.find_by_attribute("data-modal", "log-out"), "z-index"), "9999");
  for (const char* layer : {"credits", "web-page"}) {
    SCOPED_TRACE(layer);
    const auto found = dom.find_by_attribute("data-settings-layer", layer);
    ASSERT_TRUE(found);
    EXPECT_EQ(dom.style(*found, "z-index"), "10001");
  }
  // The address is built from the configuration, so the test holds for whichever host is set
  // there.
  const std::string site = "https://" + config::app_config().login.legal_host;
  const auto frame = dom.find_by_attribute("src", site + "/terms/");
  ASSERT_TRUE(frame);
  EXPECT_EQ(dom.attribute(*frame, "title"), "Terms of Use");
  // Closing the top layer must leave both the other layer and the dialog below it open.
  dom.click(*dom.find_by_attribute("data-settings-layer-back", "web-page"));
  EXPECT_FALSE(dom.find_by_attribute("data-settings-layer", "web-page"));
  EXPECT_TRUE(dom.find_by_attribute("data-settings-layer", "credits")) << "the others stay";
  EXPECT_TRUE(modal(dom, "beta"));

  // Goes through the real list, so an entry that is parsed but not drawn is caught.
  for (const CreditsEntry& e : credits_entries()) EXPECT_TRUE(dom.find_by_text(e.name)) << e.name;
  dom.click(*dom.find_by_attribute("data-settings-layer-back", "credits"));
  EXPECT_FALSE(dom.find_by_attribute("data-settings-layer", "credits"));

  // The layer is closed again after each link, so the next one starts without an open web page.
  const struct {
    const char* link;
    const char* path;
  } links[] = {{"settings-footer-privacy-policy", "/privacy/"}, {"settings-footer-more-tavik-apps", "/"}};
  for (const auto& l : links) {
    dom.click(by_test(dom, l.link));
    EXPECT_TRUE(dom.find_by_attribute("src", site + l.path)) << l.path;
    dom.click(*dom.find_by_attribute("data-settings-layer-back", "web-page"));
  }
  dom.click(by_test(dom, "settings-footer-support-ticket"));
  // The tickets overlay has attributes of its own, as it is not built with the frame of the other
  // two layers.
  EXPECT_TRUE(dom.find_by_attribute("data-tickets-overlay", ""));
  dom.click(*dom.find_by_attribute("data-tickets-back", ""));
  EXPECT_FALSE(dom.find_by_attribute("data-tickets-overlay", ""));
  EXPECT_TRUE(dom.find_by_attribute("data-settings-root", "1"));
}

TEST(SettingsCredits, TheListParsesThreeFieldsALine) {
  // One line for each rule: A loses its "\r", B has two fields, C has an empty one, D has four,
  // and E ends without a line break. Only A and E are kept.
  EXPECT_EQ(
      parse_credits("# comment\n\nA\tdoes a\tMIT\r\nB\tno licence\nC\t\tMIT\nD\tx\ty\tz\nE\tdoes e\tOFL-1.1"),
      (std::vector<CreditsEntry>{{"A", "does a", "MIT"}, {"E", "does e", "OFL-1.1"}}));
  std::vector<std::string> names;
  for (const CreditsEntry& e : credits_entries()) names.push_back(e.name);
  // Checks only that these names are present; further entries and their order are free.
  for (const char* must : {"WebKitGTK", "GTK", "GLib", "libcurl", "OpenSSL", "Protocol Buffers",
                           "nlohmann/json", "spdlog", "fmt", "SQLite", "dav1d", "fflate", "libarchive.js"}) {
    EXPECT_NE(std::find(names.begin(), names.end(), must), names.end()) << must;
  }
}

// The sign-out chip asks first; "Log Out" closes the dialog before the
// shell signs out, "Cancel" and the backdrop only close it.
std::optional<SettingsDialogs> hosted;
// Written by the sign-out callback, because after the click it is too late to tell which of the
// two steps came first.
bool closed_before_sign_out = false;
// Shows the log-out dialog without the rest of the screen. It publishes its signals through
// hosted, so a test can open the dialog from outside; hosted is therefore empty until a TestDom
// has rendered this component.
veltra::Element LogOutHost() {
  const SettingsDialogs d = use_settings_dialogs();
  hosted = d;
  return d.log_out_open.read() ? log_out_dialog(d,
                                                [] {
                                                  // Looks at the signal at the very moment of signing
                                                  // out, with peek() because this is a handler and not
                                                  // a render.
                                                  closed_before_sign_out = !hosted->log_out_open.peek();
                                                  ++calls.sign_out;
                                                })
                               : veltra::empty();
}

TEST_F(SettingsScreenTest, LogOutAsksFirstAndClosesBeforeSigningOut) {
  {
    TestDom dom(Screen);
    dom.click(by_test(dom, "settings-sign-out"));
    // A click inside the card must not close the dialog; the cancel button in the next step is
    // looked up in the dialog that is still open.
    dom.click(*dom.find_by_attribute("data-modal-card", "log-out"));
    dom.click(by_test(dom, "settings-log-out-cancel"));
    EXPECT_FALSE(modal(dom, "log-out"));
    dom.click(by_test(dom, "settings-sign-out"));
    dom.click(*dom.find_by_attribute("data-modal", "log-out"));
    EXPECT_FALSE(modal(dom, "log-out"));
    // Neither way of backing out may run the callback.
    EXPECT_EQ(calls.sign_out, 0);
    // A sub-page shows the dialog too.
    dom.click(by_test(dom, "settings-sign-out"));
    // The page changes while the question is open, and the question has to stay.
    SETTINGS_PAGE.set("Voice");
    dom.settle();
    EXPECT_TRUE(modal(dom, "log-out"));
    dom.click(by_test(dom, "settings-log-out-confirm"));
    EXPECT_EQ(calls.sign_out, 1);
    EXPECT_FALSE(modal(dom, "log-out"));
  }
  // A second DOM with the bare dialog, to check the order of closing and signing out.
  TestDom dom(LogOutHost);
  hosted->log_out_open.set(true);
  dom.settle();
  dom.click(by_test(dom, "settings-log-out-confirm"));
  EXPECT_TRUE(closed_before_sign_out);
  // The first DOM's confirmation is included, since calls is reset only between tests.
  EXPECT_EQ(calls.sign_out, 2);
  // Drops the signal handles before the DOM that made them goes out of scope.
  hosted.reset();
}

// Makes an outbox entry. The nonce is what removes it again later; the channel is the same for
// all, as the loss lines do not show it.
store::OutboxEntry queued(std::string nonce, std::string body) {
  store::OutboxEntry entry;
  entry.set_nonce(std::move(nonce));
  entry.set_channel_id("chan-1");
  entry.set_body(std::move(body));
  return entry;
}

// The line quotes the first entry and counts the rest: three entries give one quote "and 2 more".
// A line break in the quote becomes a space, and a long body is cut to 40 characters plus an
// ellipsis, as the 200-letter case shows. With nothing unsent there is no line.
TEST(LogOutLosses, UnsentMessagesAreCountedAndTheOldestNamed) {
  const std::string long_body(200, 'x');
  struct Case {
    api::OutboxEntries unsent;
    std::vector<std::string> lines;
  } cases[] = {
      {{}, {}},
      {{queued("n1", "see you\nat 8")},
       {"1 message isn\u2019t sent yet and will be lost: \u201csee you at 8\u201d."}},
      {{queued("n1", "first"), queued("n2", "second"), queued("n3", "third")},
       {"3 messages aren\u2019t sent yet and will be lost: \u201cfirst\u201d and 2 more."}},
      {{queued("n1", long_body)},
       {"1 message isn\u2019t sent yet and will be lost: \u201c" + std::string(40, 'x') + "\u2026\u201d."}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(log_out_loss_lines(LogOutLosses{.unsent = c.unsent}), c.lines);
  }
}

// One queued message stays the same through the cases, so only the archive count varies: 0 adds no
// line, 1 uses the singular and 2 the plural.
TEST(LogOutLosses, DeviceOnlyArchivesAreCountedAfterTheMessages) {
  struct Case {
    std::size_t archives;
    std::vector<std::string> lines;
  } cases[] = {
      {0, {"1 message isn\u2019t sent yet and will be lost: \u201chi\u201d."}},
      {1,
       {"1 message isn\u2019t sent yet and will be lost: \u201chi\u201d.",
        "1 imported chat is only on this device and will be removed."}},
      {2,
       {"1 message isn\u2019t sent yet and will be lost: \u201chi\u201d.",
        "2 imported chats are only on this device and will be removed."}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(
        log_out_loss_lines(LogOutLosses{.unsent = {queued("n1", "hi")}, .device_only_archives = c.archives}),
        c.lines);
  }
  // Without unsent messages the archive line stands alone, with no empty line before it.
  EXPECT_EQ(log_out_loss_lines(LogOutLosses{.unsent = {}, .device_only_archives = 3}),
            std::vector<std::string>{"3 imported chats are only on this device and will be removed."});
}

archives::ArchiveEntry stored_archive(std::string id, archives::ArchiveSource source, bool synced) {
  archives::ArchiveEntry entry;
  entry.id = std::move(id);
  entry.source = source;
  entry.title = "Trip";
  entry.cloud_synced = synced;
  entry.too_large_for_cloud = !synced;  // so the confirmation's upload pass leaves it alone
  return entry;
}

// Only the archives that are on this device alone count, over every source;
// a fetched copy of a cloud archive does not, and the line follows the lists.
TEST_F(SettingsScreenTest, TheLogOutConfirmationNamesImportedChatsOnlyOnThisDevice) {
  using archives::ArchiveSource;
  // Of the two chats only "a" is unsynced, so the count starts at 1.
  archives::save_archive_entries(ArchiveSource::WhatsApp,
                                 {stored_archive("a", ArchiveSource::WhatsApp, false),
                                  stored_archive("b", ArchiveSource::WhatsApp, true)});
  TestDom dom(LogOutHost);
  hosted->log_out_open.set(true);
  dom.settle();
  EXPECT_EQ(dom.text(by_test(dom, "settings-log-out-loss")),
            "1 imported chat is only on this device and will be removed.");
  // Saved while the question is open: the count has to rise to 2, which also shows that it adds up
  // the sources.
  archives::save_archive_entries(ArchiveSource::Telegram,
                                 {stored_archive("c", ArchiveSource::Telegram, false)});
  dom.settle();
  EXPECT_EQ(dom.text(by_test(dom, "settings-log-out-loss")),
            "2 imported chats are only on this device and will be removed.");
  // Saving an empty list clears a source. With both empty the line disappears, and nothing is left
  // for later tests.
  archives::save_archive_entries(ArchiveSource::WhatsApp, {});
  archives::save_archive_entries(ArchiveSource::Telegram, {});
  dom.settle();
  EXPECT_FALSE(dom.find_by_attribute("data-app-test", "settings-log-out-loss"));
  dom.click(by_test(dom, "settings-log-out-cancel"));
  EXPECT_EQ(calls.sign_out, 0);
  hosted.reset();
}

// The confirmation follows the outbox while it is open: a message that goes
// out meanwhile leaves the list.
TEST_F(SettingsScreenTest, TheLogOutConfirmationNamesUnsentMessages) {
  TestDom dom(LogOutHost);
  hosted->log_out_open.set(true);
  dom.settle();
  // The outbox is still empty, so the question shows no loss line.
  EXPECT_FALSE(dom.find_by_attribute("data-app-test", "settings-log-out-loss"));
  api::outbox_add(queued("n1", "hello there"));
  dom.settle();
  EXPECT_EQ(dom.text(by_test(dom, "settings-log-out-loss")),
            "1 message isn\u2019t sent yet and will be lost: \u201chello there\u201d.");
  // Stands for the message having gone out: the entry is removed by its nonce, and the line goes
  // with it.
  api::outbox_remove_matching("n1");
  dom.settle();
  EXPECT_FALSE(dom.find_by_attribute("data-app-test", "settings-log-out-loss"));
  dom.click(by_test(dom, "settings-log-out-cancel"));
  EXPECT_EQ(calls.sign_out, 0);
  hosted.reset();
}

}  // namespace
}  // namespace tavik::settings
