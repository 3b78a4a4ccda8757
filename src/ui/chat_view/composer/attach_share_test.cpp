// The attachment menu and the contact picker in an open chat, against the
// stand-in: the placeholder texts, the menu's entries and PIN prompt, picked
// files queued as rows and outbox entries, the picker's list and handles,
// and what a location search's answer offers.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "src/ui/chat_local/chat_cache.h"
#include "src/ui/chat_local/dm_chat_ids.h"
#include "src/ui/chat_messages_api/account/profile_cache.h"
#include "src/ui/chat_messages_api/dm_routes/dm_routes.h"
#include "src/ui/chat_messages_api/outbox.h"
#include "src/ui/chat_messages_api/testing/send_path_fixture.h"
#include "src/ui/chat_view/composer/attach_menu.h"
#include "src/ui/chat_view/composer/composer_send.h"
#include "src/ui/chat_view/composer/contact_picker.h"
#include "src/ui/chat_view/composer/location_share.h"
#include "src/ui/chat_view/composer/testing/composer_probe.h"
#include "src/ui/chat_view/conversation/testing/settle_tasks.h"
#include "src/ui/contact_card/friend_state/friend_sets.h"
#include "src/ui/link_embeds/maps_addresses.h"
#include "src/ui/pin_gate/pin_gate.h"
#include "src/ui/state/self_notes_sync/self_note_send.h"
#include "src/ui/state/self_notes_sync/self_notes.h"
#include "src/ui/state/ui_flags/ui_flags.h"
#include "veltra/testing/fake_document.h"
#include "veltra/testing/run.h"
#include "veltra/testing/test_dom.h"

namespace tavik::chat_view {
namespace {

using testing::probed_composer;
using veltra::testing::FakeScript;
using veltra::testing::TestDom;
using Messages = std::vector<wire::ChatMessage>;

// The room id most tests open. The provisional id below names the same two accounts and is
// resolved to this room in the provisional test.
constexpr const char* kDm = "app-dm:tavikaccountid7-tavikaccountid8";
constexpr const char* kProvisional = "app-id-dm:tavikaccountid7-tavikaccountid8";

testing::ComposerProbeProps props(std::string chat_id) {
  testing::ComposerProbeProps p;
  p.chat_id = std::move(chat_id);
  p.title = "Eight";
  return p;
}

// One file as the staging script reports it. The id is the digit repeated 32 times, so each file
// of a pick needs its own digit: the id becomes the nonce of both the row and the outbox entry. No
// preview address is given, which leaves the placeholder's last field empty.
std::string staged_record(char digit, const std::string& mime, const std::string& name, int size) {
  return nlohmann::json{
      {"id", std::string(32, digit)}, {"mime", mime}, {"file_name", name}, {"byte_size", size}}
      .dump();
}

class AttachShareTest : public api::SendPathTest {
 protected:
  void TearDown() override {
    // The gate switches, PIN hash and pending prompt are globals that outlive a test. A switch and
    // hash left set would put a PIN prompt in front of the next test's file chooser.
    testing::reset_composer_probe();
    pin_gate::OCD_GATE_SIGNALS.attach_photo.set(false);
    pin_gate::OCD_GATE_SIGNALS.send_contact.set(false);
    pin_gate::OCD_PIN_HASH.set(std::nullopt);
    pin_gate::PENDING_PIN_PROMPT.set(std::nullopt);
    api::SendPathTest::TearDown();
  }

  // Dereferences the probe's state without a check, so a probe must have been mounted and not yet
  // reset.
  static const testing::ProbedComposer& state() { return *probed_composer; }
  static const Messages& shown() { return state().conversation.messages.peek().items; }
  // Counts requests to the messages path, whatever their outcome; accepted() is the one to use for
  // messages the service took.
  static std::size_t requests() { return stand_in().requests("chat_api", "/v1/messages").size(); }
  // The note sender as the shell fills it (the self-note path), noting what
  // it was handed.
  static veltra::Callback<SelfNote> note_sender(std::vector<SelfNote>& handed) {
    // Holds the caller's vector by reference, so the vector must outlive the callback. The tests
    // declare it before the TestDom, which is therefore destroyed first.
    return [&handed](SelfNote note) {
      handed.push_back(note);
      self_notes::post_self_note(note.text, std::nullopt, note.chat_id, note.nonce);
    };
  }
  // The record's note reached the notes channel under its nonce.
  void expect_note_sent(const wire::ChatMessage& m) const {
    // The note must already be in the local store when this runs, while its arrival at the service
    // is waited for, up to 20 seconds.
    EXPECT_EQ(self_notes::self_note_text_for(m.client_nonce()), m.text()) << "kept as a note";
    ASSERT_TRUE(veltra::testing::run_until([this] { return !accepted().empty(); }, std::chrono::seconds(20)));
    const nlohmann::json sent = accepted().back();
    EXPECT_EQ(sent.at("channel_id"), chat_local::self_notes_chat_id().value());
    EXPECT_EQ(sent.at("body"), m.text());
    EXPECT_EQ(sent.at("client_nonce"), m.client_nonce());
    EXPECT_EQ(sent.at("kind"), "self-note");
  }
  // Take this after mounting and before the action under test. Tasks that the mounted view keeps
  // running then count as the baseline, and settle_tasks waits only for those started later.
  static void note_baseline() { baseline_tasks = veltra::testing::live_task_count(); }
  static inline std::size_t baseline_tasks = 0;
  static void settle_tasks(TestDom& dom) {
    EXPECT_TRUE(testing::settle_tasks_to(dom, baseline_tasks)) << "a task is still running";
  }
  // The staging script answers with this list; every other script is left alone.
  static void answer_staging(TestDom& dom, std::string answer) {
    dom.document().on_evaluate([answer](FakeScript& script) {
      if (script.source().find("stagePickedFiles(") != std::string::npos) script.page_send(answer);
    });
  }
  static std::vector<std::string> staging_accepts(TestDom& dom) {
    std::vector<std::string> accepts;
    // Collects the filter handed to each staging script since the page was mounted, so the list
    // grows with each pick: a test with two picks sees both filters, in order.
    for (const auto& script : dom.document().scripts()) {
      if (script->source().find("stagePickedFiles(") == std::string::npos) continue;
      for (const auto& value : script->received()) accepts.push_back(value.get<std::string>());
    }
    return accepts;
  }
  static bool toasted(TestDom& dom, std::string_view text) {
    // A toast is recognised by its text in the source of a script the page ran. Scripts of earlier
    // steps are searched too, so a false result covers the whole test so far.
    for (const auto& script : dom.document().scripts()) {
      if (script->source().find(text) != std::string::npos) return true;
    }
    return false;
  }
  static void open_menu(TestDom& dom) {
    // The flag is set directly instead of through a button. The settle after it renders the cells,
    // which click_entry needs because it dereferences its lookup unchecked.
    state().composer.attach_menu_open.set(true);
    dom.settle();
  }
  static void click_entry(TestDom& dom, const std::string& label) {
    dom.click(*dom.find_by_attribute("data-attach-entry", label));
    dom.settle();
  }
  static void add_friend(const std::string& account, const std::string& display, const std::string& user) {
    store::CachedContact contact;
    contact.set_tavikaccountid(account);
    contact.set_display_name(display);
    contact.set_username(user);
    api::store_cached_contact(contact);
    // A friend needs both halves: the cached profile supplies the names, and the accepted set
    // makes the account a friend. The set is copied, extended and written back, so friends added
    // earlier stay.
    auto friends = friend_state::ACCEPTED_FRIENDS.peek();
    friends.insert(account);
    friend_state::ACCEPTED_FRIENDS.set(friends);
  }
};

TEST_F(AttachShareTest, PlaceholderSizesAndNames) {
  EXPECT_EQ(attachment_size_text(0), "0 B");
  EXPECT_EQ(attachment_size_text(1023), "1023 B");
  EXPECT_EQ(attachment_size_text(1024), "1.0 KB");
  // The unit is chosen before rounding. 1048575 bytes are still below one MB, and 1023.999 KB
  // rounds up to "1024.0 KB" instead of turning into "1.0 MB".
  EXPECT_EQ(attachment_size_text(1048575), "1024.0 KB");
  EXPECT_EQ(attachment_size_text(1048576), "1.0 MB");
  EXPECT_EQ(attachment_size_text(5u * 1048576 + 104858), "5.1 MB");

  // Brackets and bars delimit the placeholder's fields, so they may not survive in a name.
  // Blankness is judged on the raw name: "[|]" is not blank, so it becomes "-" and not "Photo".
  struct Case {
    std::string name, mime, shown;
  } cases[] = {{"a|b[1].png", "image/png", "a-b1.png"},
               {"   ", "image/png", "Photo"},
               {"", "video/mp4", "Video"},
               {" \t", "application/pdf", "File"},
               {"", "", "File"},
               {"[|]", "image/png", "-"}};
  for (const Case& c : cases) EXPECT_EQ(attachment_display_name(c.name, c.mime), c.shown) << c.name;

  media_upload::PendingAttachment file{std::string(32, 'a'), "image/png", "x|y.png", 2048,
                                       "blob:veltra://p/1"};
  EXPECT_EQ(pending_media_body(file),
            "[pending-media:" + std::string(32, 'a') + "|image/png|x-y.png|2.0 KB|blob:veltra://p/1]");
  // Without a preview the last bar stays, so the number of fields does not depend on the preview.
  file.preview_url.reset();
  EXPECT_EQ(pending_media_body(file),
            "[pending-media:" + std::string(32, 'a') + "|image/png|x-y.png|2.0 KB|]");
}

TEST_F(AttachShareTest, TheMenuListsItsFiveEntriesAndHiddenRendersNothing) {
  TestDom dom(testing::ComposerProbe, props(kDm));
  open_menu(dom);
  const auto menu = dom.find_by_attribute("data-app-test", "attach-menu");
  ASSERT_TRUE(menu);
  EXPECT_EQ(dom.text(*menu), "Photo/VideoFileLocationAudioContact");
  // The separator is each cell's left border, so the first cell has none and no line doubles the
  // grid's own edge.
  EXPECT_EQ(dom.style(*dom.find_by_attribute("data-attach-entry", "Photo/Video"), "border-left"), "none");
  EXPECT_EQ(dom.style(*dom.find_by_attribute("data-attach-entry", "File"), "border-left"),
            "1px solid var(--tc-separator)");

  // Only `hidden` is set. AttachMenu returns before it reads the gate switches or uses the other
  // props, so default ones are enough here.
  AttachMenuProps hidden_props;
  hidden_props.hidden = true;
  TestDom hidden(AttachMenu, hidden_props);
  EXPECT_EQ(hidden.html(), "<!---->") << "an empty placeholder only";
}

TEST_F(AttachShareTest, PickedFilesShowAtOnceAndWaitInTheOutbox) {
  TestDom dom(testing::ComposerProbe, props(kDm));
  note_baseline();
  // The three files cover the name and size rules in one pick: a name with delimiters, a blank
  // name that falls back to the kind word, and sizes of 1023, 1024 and 1048576 bytes, which land
  // in B, KB and MB.
  answer_staging(dom, "[" + staged_record('a', "image/png", "a|b[1].png", 1023) + "," +
                          staged_record('b', "video/mp4", "  ", 1024) + "," +
                          staged_record('c', "application/pdf", "c.pdf", 1048576) + "]");
  open_menu(dom);
  // The switch is on but no PIN is set: the chooser opens at once.
  pin_gate::OCD_GATE_SIGNALS.attach_photo.set(true);
  // The click handler carries the switch value its cell was rendered with, so the menu must render
  // again before the click for the new value to count.
  dom.settle();
  click_entry(dom, "Photo/Video");
  EXPECT_FALSE(state().composer.attach_menu_open.peek()) << "the menu closes first";
  EXPECT_FALSE(pin_gate::PENDING_PIN_PROMPT.peek());
  settle_tasks(dom);

  EXPECT_EQ(staging_accepts(dom), std::vector<std::string>{"image/*,video/*"});
  ASSERT_EQ(shown().size(), 3u);
  const std::string a(32, 'a'), b(32, 'b'), c(32, 'c');
  EXPECT_EQ(shown()[0].text(), "[pending-media:" + a + "|image/png|a-b1.png|1023 B|]");
  EXPECT_EQ(shown()[1].text(), "[pending-media:" + b + "|video/mp4|Video|1.0 KB|]");
  EXPECT_EQ(shown()[2].text(), "[pending-media:" + c + "|application/pdf|c.pdf|1.0 MB|]");
  // None of these rows has a server id, so message_order falls back to local ids. Ids that rise by
  // one keep the rows in pick order even when their send times are equal.
  EXPECT_EQ(shown()[1].id(), shown()[0].id() + 1);
  EXPECT_EQ(shown()[2].id(), shown()[1].id() + 1);
  for (const auto& m : shown()) {
    EXPECT_TRUE(m.is_outgoing());
    EXPECT_FALSE(m.has_server_message_id());
    EXPECT_TRUE(state().conversation.send_started_ms.peek().contains(m.id()));
  }
  // The staged file's id serves as the nonce, the one key that links the open row, the stored row
  // and the outbox entry.
  EXPECT_EQ(shown()[0].client_nonce(), a);
  const auto stored = chat_local::load_cached_chat_messages(kDm).value_or(Messages{});
  EXPECT_EQ(stored.size(), 3u) << "the rows are stored for the drain to find";

  const api::OutboxEntries entries = api::load_outbox();
  ASSERT_EQ(entries.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(entries[i].nonce(), shown()[i].client_nonce());
    // The outbox body holds the marker and id only; type, name, size and preview are in the row's
    // text. For the first file that is "[pending-media:" + a + "]".
    EXPECT_EQ(entries[i].body(), "[pending-media:" + shown()[i].client_nonce() + "]");
    EXPECT_EQ(entries[i].channel_id(), kDm);
    EXPECT_TRUE(entries[i].attach_compress()) << "a photo or video";
    // Kind is set only for the own-notes room, so a direct chat's entry must not carry one.
    EXPECT_FALSE(entries[i].has_kind());
  }
  EXPECT_EQ(requests(), 0u) << "no upload backend here: nothing is sent";

  // File: any type, not compressed; a closed chooser shows nothing.
  answer_staging(dom, "");
  open_menu(dom);
  click_entry(dom, "File");
  settle_tasks(dom);
  EXPECT_EQ(staging_accepts(dom), (std::vector<std::string>{"image/*,video/*", ""}));
  // The second pick adds nothing, and the three earlier placeholders remain because no upload has
  // replaced them.
  EXPECT_EQ(shown().size(), 3u);
  EXPECT_FALSE(toasted(dom, "Upload failed"));
}

TEST_F(AttachShareTest, AStagingFailureIsToastedAndThePinPromptGuardsTheChooser) {
  TestDom dom(testing::ComposerProbe, props(kDm));
  note_baseline();
  // The page reports a failure as "ERR:" and a reason. The toast checked below shows the reason
  // without that prefix.
  dom.document().on_evaluate([](FakeScript& script) {
    if (script.source().find("stagePickedFiles(") != std::string::npos)
      script.page_send("ERR:idb_open_timeout");
  });
  // The prompt needs both the switch and a PIN hash. The switch is set before the menu opens
  // because a cell keeps the value it rendered with, while the hash is read at the click.
  pin_gate::OCD_GATE_SIGNALS.attach_photo.set(true);
  pin_gate::OCD_PIN_HASH.set("hash");
  open_menu(dom);
  click_entry(dom, "Photo/Video");
  const auto prompt = pin_gate::PENDING_PIN_PROMPT.peek();
  ASSERT_TRUE(prompt);
  EXPECT_EQ(prompt->title, "Send this attachment?");
  EXPECT_EQ(prompt->confirm_label, "Send");
  EXPECT_TRUE(staging_accepts(dom).empty()) << "nothing before the PIN";
  // Stands for a PIN that was accepted. The action holds its own copy of the item, so it still
  // works although the menu closed at the click.
  prompt->action.run_once();
  settle_tasks(dom);
  EXPECT_EQ(staging_accepts(dom).size(), 1u);
  EXPECT_TRUE(toasted(dom, "Upload failed: idb_open_timeout"));
  // Staging fails before the loop that adds rows and outbox entries, so neither may exist.
  EXPECT_TRUE(shown().empty());
  EXPECT_TRUE(api::load_outbox().empty());

  // Audio's switch is off: no prompt, the audio filter.
  open_menu(dom);
  // The PIN hash is still set from above, so the missing prompt shows that the entry's own switch
  // decides.
  click_entry(dom, "Audio");
  settle_tasks(dom);
  EXPECT_EQ(staging_accepts(dom).back(), "audio/*");
}

TEST_F(AttachShareTest, InTheOwnNotesAPickedFileBecomesANoteForTheNotesRoom) {
  TestDom dom(testing::ComposerProbe, props("self"));
  note_baseline();
  answer_staging(dom, "[" + staged_record('d', "application/pdf", "d.pdf", 10) + "]");
  open_menu(dom);
  click_entry(dom, "File");
  settle_tasks(dom);
  const std::string d(32, 'd');
  ASSERT_EQ(shown().size(), 1u);
  const api::OutboxEntries entries = api::load_outbox();
  ASSERT_EQ(entries.size(), 1u);
  // The open chat is "self", but the entry is addressed to a fixed room name, and its kind tells
  // the drain where the note came from.
  EXPECT_EQ(entries[0].channel_id(), "self-notes-room");
  EXPECT_EQ(entries[0].kind(), "self-note");
  EXPECT_FALSE(entries[0].attach_compress());
  // The note store keeps the long placeholder, with name and size, while the outbox entry carries
  // only the id.
  EXPECT_EQ(self_notes::self_note_text_for(d), "[pending-media:" + d + "|application/pdf|d.pdf|10 B|]");
  EXPECT_EQ(requests(), 0u);
}

TEST_F(AttachShareTest, ThePickerListsFriendsOnceWithTheirHandles) {
  struct Case {
    // The expected handles show the rules together. In "Anna-Maria  Lopez!" the hyphen and the
    // double blank each give one underscore and "!" is dropped. In "Zoë O'Neil" the non-ASCII
    // letter and the apostrophe vanish without leaving a separator. Separators at either end go,
    // and a name with nothing usable leaves a bare "@".
    std::string name, handle;
  } handles[] = {{"Anna-Maria  Lopez!", "@anna_maria_lopez"},
                 {"..Bob", "@bob"},
                 {"Zoë O'Neil", "@zo_oneil"},
                 {"trailing_ -", "@trailing"},
                 {"Dev 42", "@dev_42"},
                 {"!!!", "@"}};
  for (const Case& c : handles) EXPECT_EQ(contact_handle(c.name), c.handle) << c.name;
  EXPECT_EQ(contact_share_text("Bob", "@bob"),
            "📇 Shared contact: Bob (@bob)\nYou can message them or add them directly — this introduction "
            "bypasses their @username DM/friend setting.");

  add_friend("tavikaccountid21", "  Anna-Maria  Lopez! ", "anna");
  add_friend("tavikaccountid22", "anna-maria  lopez!", "anna2");  // the same name without case
  add_friend("tavikaccountid23", " ", "bobby");                   // no display name: the user name
  add_friend("tavikaccountid24", "Gone", "gone");
  add_friend("tavikaccountid26", "Casey Moor", " @casey.m ");  // the handle is the user name
  add_friend("tavikaccountid27", "No Handle", " ");            // none: a handle made of the name
  // This account is both accepted and deleted, and deletion must win: "Gone" is missing from the
  // expected list.
  friend_state::DELETED_FRIENDS.set({"tavikaccountid24"});
  auto friends = friend_state::ACCEPTED_FRIENDS.peek();
  // An accepted account without a profile has no name to show, so it yields no row.
  friends.insert("tavikaccountid25");  // no cached profile
  friend_state::ACCEPTED_FRIENDS.set(friends);
  // Of the two accounts whose names differ only in case, the first is kept, with its own spelling
  // and handle. Outer blanks are trimmed, but the double blank inside the name stays.
  EXPECT_EQ(contact_picker_entries(), (std::vector<PickerContact>{{"Anna-Maria  Lopez!", "@anna"},
                                                                  {"bobby", "@bobby"},
                                                                  {"Casey Moor", "@casey.m"},
                                                                  {"No Handle", "@no_handle"}}));
  EXPECT_EQ(contact_picker_names(),
            (std::vector<std::string>{"Anna-Maria  Lopez!", "bobby", "Casey Moor", "No Handle"}));

  TestDom dom(testing::ComposerProbe, props(kDm));
  state().composer.contact_picker_open.set(true);
  dom.settle();
  // Rows are found by the name they show, here the user name that stands in for a blank display
  // name.
  const auto row = dom.find_by_attribute("data-contact-row", "bobby");
  ASSERT_TRUE(row);
  EXPECT_NE(dom.text(*row).find("@bobby"), std::string::npos);
  dom.click(*dom.find_by_attribute("data-app-test", "contact-picker-close"));
  dom.settle();
  EXPECT_FALSE(dom.find_by_attribute("data-app-test", "contact-picker"));
}

TEST_F(AttachShareTest, TheSearchAnswerLeadsToAToastOrTheDialog) {
  config::MapsService maps;
  maps.embed_host = "maps.test";
  using nlohmann::json;
  // An empty `toast` means that a dialog is expected, and then the remaining fields are compared.
  // An empty `preview` stands for a dialog without a preview address.
  struct Case {
    std::string what;
    json answer;
    std::string toast;  // when the answer ends in a toast
    std::string title, message, preview;
    std::vector<std::string> labels;
  } cases[] = {
      {"accurate and approximate",
       {{"status", "ok"}, {"lat", 1.5}, {"lng", 2}, {"approxLat", -33.8688}, {"approxLng", 151.2093}},
       "",
       "Send this location?",
       "Accurate GPS: 1.500000, 2.000000\nApproximate IP: -33.868800, 151.209300",
       "https://maps.test/maps?q=1.500000,2.000000&output=embed",
       {"Send approximate location", "Send accurate location", "Send approximate street view",
        "Send accurate street view"}},
      {"accurate only (the approximate pair out of range)",
       {{"status", "ok"}, {"lat", 90}, {"lng", -180}, {"approxLat", 91}, {"approxLng", 0}},
       "",
       "Send this location?",
       "Accurate GPS: 90.000000, -180.000000\nApproximate IP location is unavailable.",
       "https://maps.test/maps?q=90.000000,-180.000000&output=embed",
       {"Send approximate location", "Send accurate location", "Send approximate street view",
        "Send accurate street view"}},
      {"latitude 91",
       {{"status", "ok"}, {"lat", 91}, {"lng", 2}},
       "Location unavailable — the GPS coordinate was invalid",
       "",
       "",
       "",
       {}},
      {"no longitude",
       {{"status", "ok"}, {"lat", 1}},
       "Location unavailable — no valid GPS coordinate was returned",
       "",
       "",
       "",
       {}},
      {"a text latitude",
       {{"status", "ok"}, {"lat", "1"}, {"lng", 2}},
       "Location unavailable — no valid GPS coordinate was returned",
       "",
       "",
       "",
       {}},
      {"denied with an approximate pair",
       {{"status", "denied"}, {"approxLat", 48.8566}, {"approxLng", 2.3522}},
       "",
       "Location unavailable",
       "Please enable GPS permission.",
       "https://maps.test/maps?q=48.856600,2.352200&output=embed",
       {"Send approximate location", "Send approximate street view", "Open Settings"}},
      {"nothing at all",
       json(),
       "",
       "Location unavailable",
       "Please enable GPS permission.",
       "",
       {"Send approximate location", "Send approximate street view", "Open Settings"}},
  };
  // The limits are inclusive: latitude 90 and longitude -180 are taken, latitude 91 is not. A bad
  // accurate pair ends in a toast, but a bad approximate pair only changes the dialog's message. A
  // number sent as text counts as missing, so its toast differs from the one for 91.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto offer = location_offer(c.answer, maps);
    if (!c.toast.empty()) {
      ASSERT_TRUE(std::holds_alternative<std::string>(offer));
      EXPECT_EQ(std::get<std::string>(offer), c.toast);
      continue;
    }
    ASSERT_TRUE(std::holds_alternative<LocationDialog>(offer));
    const LocationDialog& d = std::get<LocationDialog>(offer);
    EXPECT_EQ(d.title, c.title);
    EXPECT_EQ(d.message, c.message);
    EXPECT_EQ(d.preview_url.value_or(""), c.preview);
    std::vector<std::string> labels;
    for (const auto& o : d.options) labels.push_back(o.label);
    EXPECT_EQ(labels, c.labels);
    // Only the accurate place is the primary choice, so a dialog without an accurate pair must
    // mark none of its options.
    for (const auto& o : d.options) EXPECT_EQ(o.primary, o.label == "Send accurate location") << o.label;
  }
  // Hosts go into the script as a JSON array. The quote inside the second host has to come out
  // escaped, or it would end the string early and break the script.
  EXPECT_TRUE(
      location_search_script({"a.test", "b\"x"}).starts_with("const hosts = [\"a.test\",\"b\\\"x\"];\n"));
}

// The composer's send of a shared contact or place: what each answer leaves.
TEST_F(AttachShareTest, AContactShareShowsAtOnceAndIsSentOnce) {
  add_friend("tavikaccountid23", "Bob Stone", "bob");
  TestDom dom(testing::ComposerProbe, props(kDm));
  note_baseline();
  state().composer.contact_picker_open.set(true);
  dom.settle();
  // The row and the closed picker come with the click, before any answer.
  dom.click(*dom.find_by_attribute("data-contact-row", "Bob Stone"));
  EXPECT_FALSE(state().composer.contact_picker_open.peek());
  ASSERT_EQ(shown().size(), 1u);
  const std::string text = contact_share_text("Bob Stone", "@bob");
  EXPECT_EQ(shown()[0].text(), text);
  settle_tasks(dom);
  const nlohmann::json sent = accepted();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].at("body"), text);
  // The row takes the id the service assigned, which shows that the answer was matched to the row
  // already on screen.
  EXPECT_EQ(shown()[0].server_message_id(), sent[0].at("message_id").get<std::int64_t>());
  const auto stored = chat_local::load_cached_chat_messages(kDm).value_or(Messages{});
  // One record in the store means the answer updated the saved row and did not add a second one.
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_TRUE(stored[0].has_server_message_id());
}

TEST_F(AttachShareTest, AForbiddenShareIsToastedOrOpensTheRefusalNotice) {
  add_friend("tavikaccountid23", "Bob", "bob");
  TestDom dom(testing::ComposerProbe, props(kDm));
  note_baseline();
  // The fault is used up by one request, so it must be added anew before each share that should
  // fail.
  const auto forbid = [](const nlohmann::json& body) {
    stand_in().add_fault({{"service", "chat_api"},
                          {"path", "/v1/messages"},
                          {"method", "POST"},
                          {"status", 403},
                          {"body", body},
                          {"count", 1}});
  };
  const auto share = [&] {
    state().composer.contact_picker_open.set(true);
    dom.settle();
    dom.click(*dom.find_by_attribute("data-contact-row", "Bob"));
    settle_tasks(dom);
  };
  forbid({{"error", "forbidden"}});
  share();
  EXPECT_TRUE(toasted(dom, "this wasn")) << "no refusal on record: the toast";
  // Checked before the second share, because that one is expected to open the notice.
  EXPECT_FALSE(ui_flags::MODERATION_NOTICE_OPEN.peek());
  ASSERT_EQ(shown().size(), 1u) << "the row stays";
  EXPECT_FALSE(shown()[0].has_server_message_id());

  // This body does put a refusal on record: the notice is both filled and opened. The second
  // refused row joins the first, hence two rows.
  forbid({{"error", "moderated"}, {"is_banned", true}});
  share();
  EXPECT_TRUE(ui_flags::MODERATION_NOTICE.peek());
  EXPECT_TRUE(ui_flags::MODERATION_NOTICE_OPEN.peek());
  EXPECT_EQ(shown().size(), 2u);
}

// A share the service refuses for good does not look delivered: the row
// says why, as a typed message's does, and nothing resends it.
TEST_F(AttachShareTest, AShareRefusedForGoodSaysNotSent) {
  add_friend("tavikaccountid23", "Bob", "bob");
  testing::ComposerProbeProps p = props(kDm);
  // Has the probe draw the message rows too; the failure mark looked up at the end exists only in
  // a drawn row.
  p.with_rows = true;
  TestDom dom(testing::ComposerProbe, p);
  note_baseline();
  struct Case {
    int status;
    std::string reason;
  } cases[] = {{400, "The server refused this message (HTTP 400)."},
               {404, "The server refused this message (HTTP 404)."},
               {409, "The server refused this message (HTTP 409)."}};
  // All cases run in one mounted chat, so rows pile up and the newest row, shown().back(), belongs
  // to the current case.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    stand_in().add_fault({{"service", "chat_api"},
                          {"path", "/v1/messages"},
                          {"method", "POST"},
                          {"status", c.status},
                          {"body", nlohmann::json::object()},
                          {"count", 1}});
    state().composer.contact_picker_open.set(true);
    dom.settle();
    dom.click(*dom.find_by_attribute("data-contact-row", "Bob"));
    settle_tasks(dom);
    dom.settle();
    const wire::ChatMessage& m = shown().back();
    EXPECT_FALSE(m.is_delivered());
    EXPECT_FALSE(m.has_server_message_id());
    EXPECT_EQ(m.send_failure(), c.reason);
    EXPECT_FALSE(api::outbox_has(m.client_nonce())) << "nothing will resend it";
    const auto stored = chat_local::load_cached_chat_messages(kDm).value_or(Messages{});
    ASSERT_FALSE(stored.empty());
    // The reason must be in the stored row as well, or it would be lost when the chat is next
    // loaded from the store.
    EXPECT_EQ(stored.back().send_failure(), c.reason);
    // The text is looked up in its JSON form, quotes included, as it stands in the toast's script.
    EXPECT_TRUE(toasted(dom, nlohmann::json(c.reason).dump()));
  }
  EXPECT_TRUE(dom.find_by_attribute("data-send-failed", "1"));
}

// A place chosen after the chat was left goes out all the same: its row
// joins the chat's stored list, which the answer settles.
TEST_F(AttachShareTest, APlaceChosenAfterLeavingTheChatIsSent) {
  // Declared outside the block so that the copied props outlive the page. Leaving the block
  // destroys the view, and the sender built inside it is then used without an open list.
  AttachMenuProps menu;
  {
    TestDom dom(testing::ComposerProbe, props(kDm));
    menu = {.composer = state().composer,
            .conversation = state().conversation,
            .chat_id = kDm,
            .self_notes = false,
            .hidden = false,
            .on_shared_send = shared_sender(state().conversation, false, {})};
  }
  // Drops the probe's own hold on the state, so that only `menu` still refers to the chat that was
  // left.
  testing::probed_composer.reset();
  note_baseline();
  LocationDialog dialog;
  // Only the accurate pair is set, which is all that AccuratePlace needs.
  dialog.accurate = Coordinates{1.5, 2};
  run_location_choice(menu, dialog, LocationChoice::AccuratePlace);
  ASSERT_TRUE(veltra::testing::run_until([this] { return !accepted().empty(); }, std::chrono::seconds(20)));
  // The service's answer reaches the stored list after the service has it.
  veltra::testing::run_until(
      [] {
        // Waits for the server id and not just for a row, since the row is stored before the
        // answer comes.
        const auto kept = chat_local::load_cached_chat_messages(kDm);
        return kept && !kept->empty() && kept->front().has_server_message_id();
      },
      std::chrono::seconds(20));
  const std::string link = link_embeds::maps_place_page(config::app_config().maps, 1.5, 2);
  EXPECT_EQ(accepted().back().at("body"), link);
  const auto stored = chat_local::load_cached_chat_messages(kDm).value_or(Messages{});
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].text(), link);
  EXPECT_TRUE(stored[0].has_server_message_id()) << "settled in the stored list";
}

TEST_F(AttachShareTest, AShareFromAProvisionalDirectMessageMovesToItsRoom) {
  add_friend("tavikaccountid23", "Bob", "bob");
  api::SendPathServices services;
  // These replacements call every id resolvable and resolve it to kDm, so the share starts under
  // one key and must end under another.
  services.is_resolvable_provisional_dm_id = [](std::string_view) { return true; };
  services.resolve_dm_channel = [](std::string) -> veltra::Task<std::expected<std::string, std::string>> {
    co_return std::string(kDm);
  };
  api::install_send_path_services(std::move(services));
  // Clears what is kept locally for the target room, so the count of one below can only come from
  // this share.
  chat_local::forget_chat_local(kDm);
  TestDom dom(testing::ComposerProbe, props(kProvisional));
  note_baseline();
  state().composer.contact_picker_open.set(true);
  dom.settle();
  dom.click(*dom.find_by_attribute("data-contact-row", "Bob"));
  settle_tasks(dom);
  // The open conversation follows the move. Code that runs after an await therefore has to take
  // the chat's key from here and not from the id the view was opened with.
  EXPECT_EQ(state().conversation.chat_key.peek(), kDm);
  const auto stored = chat_local::load_cached_chat_messages(kDm).value_or(Messages{});
  ASSERT_EQ(stored.size(), 1u) << "merged once, not appended again";
  EXPECT_TRUE(stored[0].has_server_message_id());
  // No list may stay under the provisional id; a leftover would be a second copy of the same chat.
  EXPECT_FALSE(chat_local::load_cached_chat_messages(kProvisional));
  EXPECT_EQ(accepted().size(), 1u);
}

TEST_F(AttachShareTest, InTheOwnNotesAShareGoesToTheNotesChannelThroughTheNoteSender) {
  add_friend("tavikaccountid23", "Bob", "bob");
  std::vector<SelfNote> handed;
  // Set before the probe is mounted, so the composer has this sender from its first render.
  testing::probe_note_sender = note_sender(handed);
  TestDom dom(testing::ComposerProbe, props("self"));
  note_baseline();
  state().composer.contact_picker_open.set(true);
  dom.settle();
  dom.click(*dom.find_by_attribute("data-contact-row", "Bob"));
  ASSERT_FALSE(shown().empty());
  const wire::ChatMessage& m = shown().back();
  EXPECT_EQ(m.text(), contact_share_text("Bob", "@bob"));
  ASSERT_EQ(handed.size(), 1u);
  // The note carries the row's own nonce and the chat id "self"; the nonce is what lets the sent
  // note be matched with the row.
  EXPECT_EQ(handed[0], (SelfNote{m.text(), std::nullopt, "self", m.client_nonce()}));
  expect_note_sent(m);
  settle_tasks(dom);
  EXPECT_EQ(accepted().size(), 1u) << "sent by the note sender only";
}

TEST_F(AttachShareTest, ALocationChoiceSendsItsMapsLinkOrSaysWhyNot) {
  TestDom dom(testing::ComposerProbe, props(kDm));
  note_baseline();
  // The page's search: the device refuses, the network answers.
  dom.document().on_evaluate([](FakeScript& script) {
    // The search script is recognised by its opening line, the same one location_search_script is
    // checked for above. Other scripts get no answer from this handler.
    if (script.source().starts_with("const hosts = ")) {
      script.page_send(nlohmann::json{{"status", "denied"}, {"approxLat", 1.5}, {"approxLng", 2}});
    }
  });
  open_menu(dom);
  click_entry(dom, "Location");
  settle_tasks(dom);
  const auto request = pin_gate::PENDING_ACTION_CONFIRM.peek();
  ASSERT_TRUE(request);
  EXPECT_EQ(request->title, "Location unavailable");
  ASSERT_EQ(request->options.size(), 3u);
  // `request` is a copy, so its actions stay usable after the global is cleared.
  pin_gate::PENDING_ACTION_CONFIRM.set(std::nullopt);
  // With the device refusing, the options are approximate place, approximate street view and
  // settings, in that order; index 1 sends the link for 1.5, 2.
  request->options[1].action.run_once();  // approximate street view
  dom.settle();
  settle_tasks(dom);
  const std::string link = link_embeds::maps_streetview_page(config::app_config().maps, 1.5, 2);
  ASSERT_EQ(shown().size(), 1u);
  EXPECT_EQ(shown()[0].text(), link);
  const nlohmann::json sent = accepted();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].at("body"), link);

  // Without an approximate pair an approximate choice only says so.
  LocationDialog none;
  // The dialog holds neither pair, so there is nothing to build a link from. The row count checked
  // at the end stays at one, from the first choice.
  run_location_choice({.composer = state().composer,
                       .conversation = state().conversation,
                       .chat_id = kDm,
                       .self_notes = false,
                       .hidden = false,
                       .on_shared_send = shared_sender(state().conversation, false, {})},
                      none, LocationChoice::ApproximatePlace);
  dom.settle();
  EXPECT_TRUE(toasted(dom, "Approximate location unavailable"));
  EXPECT_EQ(shown().size(), 1u);
}

TEST_F(AttachShareTest, InTheOwnNotesALocationGoesToTheNotesChannelThroughTheNoteSender) {
  std::vector<SelfNote> handed;
  TestDom dom(testing::ComposerProbe, props("self"));
  note_baseline();
  LocationDialog dialog;
  dialog.accurate = Coordinates{1.5, 2};
  // Calls the choice directly with a notes sender, so neither the search nor the dialog takes
  // part. The `true` given to shared_sender and the `self_notes` flag have to agree.
  run_location_choice({.composer = state().composer,
                       .conversation = state().conversation,
                       .chat_id = "self",
                       .self_notes = true,
                       .hidden = false,
                       .on_shared_send = shared_sender(state().conversation, true, note_sender(handed))},
                      dialog, LocationChoice::AccuratePlace);
  ASSERT_FALSE(shown().empty());
  const wire::ChatMessage& m = shown().back();
  EXPECT_EQ(m.text(), link_embeds::maps_place_page(config::app_config().maps, 1.5, 2));
  // Coordinates are written with six decimals, so 1.5 and 2 appear as "1.500000,2.000000" in the
  // link.
  EXPECT_NE(m.text().find("1.500000,2.000000"), std::string::npos);
  ASSERT_EQ(handed.size(), 1u);
  EXPECT_EQ(handed[0].nonce, m.client_nonce());
  expect_note_sent(m);
  settle_tasks(dom);
  // Counted after all tasks have ended, so a second send of the same note by another path would
  // show up here.
  EXPECT_EQ(accepted().size(), 1u);
}

}  // namespace
}  // namespace tavik::chat_view
