/*
 * Drives the composer through a probe component in a test DOM and checks what it shows, stores and
 * sends. Most tests render the probe, type or tap through the DOM, and then compare the elements
 * with the signals reached through state(). Rules that depend only on the gate and the inspection
 * flag are tested on composer_look directly, without rendering. Signals set by hand need
 * dom.settle() before the DOM is read. Sign-in, probe and account store are shared state, which
 * the fixture sets up and resets around each test.
 */
#include "src/ui/chat_view/composer/composer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "client_store/testing/fresh_account.h"
#include "client_store/typed_access.h"
#include "src/ui/chat_view/composer/composer_handlers.h"
#include "src/ui/chat_view/composer/composer_look.h"
#include "src/ui/chat_view/composer/testing/composer_probe.h"
#include "src/ui/local_store/testing/sign_in.h"
#include "src/ui/state/dm_genesis/channel_locks.h"
#include "src/ui/state/ui_flags/ui_flags.h"
#include "veltra/testing/test_dom.h"

namespace tavik::chat_view {
namespace {

using local_store::testing::sign_in_as;
using testing::ComposerProbeProps;
using testing::probed_composer;
using veltra::testing::TestDom;

// The first account in this id is the one SetUp signs in, so the second one is the peer.
constexpr const char* kDm = "app-dm:tavikaccountid1-tavikaccountid7";

// std::string's fill constructor repeats a single char, which cannot hold an emoji of several
// UTF-8 bytes; hence this loop over a whole unit.
std::string repeat(std::string_view unit, std::size_t n) {
  std::string out;
  for (std::size_t i = 0; i < n; ++i) out += unit;
  return out;
}

class ComposerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app_client_store::testing::start_fresh_account();
    sign_in_as("tavikaccountid1");
  }
  void TearDown() override {
    // A TestDom is local to the test body, so it is already destroyed when the probe is reset
    // here.
    testing::reset_composer_probe();
    app_client_store::testing::start_fresh_account();
  }

  static ComposerProbeProps props(std::string chat_id = kDm) {
    ComposerProbeProps p;
    p.chat_id = std::move(chat_id);
    p.title = "Design Team";
    return p;
  }
  // The result is dereferenced unchecked, so the composer must be rendered. Tests look the element
  // up anew for each use rather than keep an id across renders.
  static veltra::ElementId input(TestDom& dom) { return *dom.find_by_id("chat-composer-input"); }
  static veltra::ElementId control(TestDom& dom, std::string_view name) {
    return *dom.find_by_attribute("data-app-test", name);
  }
  // Joins text, color and weight into one string, such as "4096/4096 #ED4245 700", so a single
  // comparison covers all three. No counter element gives nullopt, which differs from an element
  // with empty text.
  static std::optional<std::string> counter(TestDom& dom) {
    const auto el = dom.find_by_attribute("data-app-test", "composer-counter");
    if (!el) return std::nullopt;
    return dom.text(*el) + " " + dom.style(*el, "color").value_or("") + " " +
           dom.style(*el, "font-weight").value_or("");
  }
  // Valid only once a TestDom has rendered ComposerProbe, since the pointer is dereferenced
  // without a check.
  static const testing::ProbedComposer& state() { return *probed_composer; }
  // Writes the signal directly instead of going through the picker, so the caller settles the DOM
  // before it expects the smaller cap.
  static void choose_gif() {
    state().composer.pending_gif.set(GifSelection{"cat", "https://m.example/cat.gif", {"cat"}});
  }
  // Scripts that wrote the text area, newest last.
  static std::vector<std::string> writes(TestDom& dom) {
    std::vector<std::string> out;
    for (const auto& s : dom.document().scripts()) {
      // Other scripts land in the same document, such as the one a tap on the greyed gift button
      // runs, so only those that focus the input are counted.
      if (s->source().find("input.focus(") != std::string::npos) out.push_back(s->source());
    }
    return out;
  }
};

TEST_F(ComposerTest, TheCounterShowsNearTheCapAndTurnsRedAtIt) {
  TestDom dom(testing::ComposerProbe, props());
  EXPECT_EQ(dom.attribute(input(dom), "maxlength"), "4096");
  struct Case {
    std::size_t chars;
    std::optional<std::string> shown;
  };
  // The counter starts 100 characters below the cap: 4096 - 100 = 3996 shows it and 3995 does not.
  // Red and bold begin at the cap itself, so 4095 is still grey.
  const Case without_gif[] = {{3995, std::nullopt},
                              {3996, "3996/4096 #949BA4 400"},
                              {4095, "4095/4096 #949BA4 400"},
                              {4096, "4096/4096 #ED4245 700"}};
  for (const Case& c : without_gif) {
    dom.input(input(dom), std::string(c.chars, 'a'));
    EXPECT_EQ(counter(dom), c.shown) << c.chars;
  }
  choose_gif();
  dom.settle();
  EXPECT_EQ(dom.attribute(input(dom), "maxlength"), "1024");
  // The same margin against the smaller cap with a GIF: 1024 - 100 = 924.
  const Case with_gif[] = {
      {923, std::nullopt}, {924, "924/1024 #949BA4 400"}, {1024, "1024/1024 #ED4245 700"}};
  for (const Case& c : with_gif) {
    dom.input(input(dom), std::string(c.chars, 'b'));
    EXPECT_EQ(counter(dom), c.shown) << c.chars;
  }
}

TEST_F(ComposerTest, AKeyReRendersOnlyWhatItChanges) {
  TestDom dom(testing::ComposerProbe, props());
  struct Case {
    std::string text;
    std::uint64_t rerenders;  // component bodies that ran again
    const char* what;
  };
  // The order matters, because each case starts from the text the one before it left. The last one
  // costs 2 only because it begins near the cap with text present, so both the counter line and
  // the action button change.
  const Case cases[] = {
      {"h", 1, "the first character: the action button turns to send"},
      {"hi", 0, "far from the cap nothing renders, not the message list nor the composer"},
      {std::string(3995, 'a'), 0, "still no counter"},
      {std::string(3996, 'a'), 1, "the counter line appears"},
      {std::string(3997, 'a'), 1, "each key near the cap: the counter line alone"},
      {std::string(3996, 'a'), 1, "and back"},
      {std::string(5000, 'a'), 1, "a paste cut to the cap"},
      {"", 2, "emptied: the counter line and the action button"},
  };
  for (const Case& c : cases) {
    // The DOM's count runs on from the first render, so each case is measured as a difference.
    const std::uint64_t before = dom.vdom().rerenders();
    dom.input(input(dom), c.text);
    EXPECT_EQ(dom.vdom().rerenders() - before, c.rerenders) << c.what;
  }
  EXPECT_EQ(counter(dom), std::nullopt);
}

TEST_F(ComposerTest, APasteIsCutToTheCapInCharactersAndWrittenBack) {
  TestDom dom(testing::ComposerProbe, props());
  dom.input(input(dom), std::string(5000, 'x'));
  EXPECT_EQ(state().composer.composer_text.peek(), std::string(4096, 'x'));
  EXPECT_TRUE(state().composer.composer_has_text.peek());
  // An ASSERT, because back() on the next line must not be called on an empty vector.
  ASSERT_EQ(writes(dom).size(), 1u);
  // The quotes on both sides make the match exact: a written text of 5000 x's would not contain
  // 4096 of them between two quotes.
  EXPECT_NE(writes(dom).back().find('"' + std::string(4096, 'x') + '"'), std::string::npos);

  // Astral characters count once each: 4,096 of them are kept whole.
  const std::string faces = repeat("\U0001F600", 4096);
  // One face more than the cap, 4097 characters. Each face is 4 bytes in UTF-8, so the kept text
  // is 16384 bytes long; a cap counted in bytes would fail here.
  dom.input(input(dom), faces + "\U0001F600");
  EXPECT_EQ(state().composer.composer_text.peek(), faces);
  dom.input(input(dom), faces);
  // One write came from the 5000 x's and one from the extra face. The text of exactly 4096 faces
  // adds none.
  EXPECT_EQ(writes(dom).size(), 2u) << "a text within the cap is not written back";

  choose_gif();
  dom.settle();
  // With a GIF pending the same kind of paste is cut to 1024 instead of 4096.
  dom.input(input(dom), std::string(5000, 'y'));
  EXPECT_EQ(state().composer.composer_text.peek(), std::string(1024, 'y'));
}

TEST_F(ComposerTest, PlaceholderChainInOrder) {
  // Each gate gets the handle first, so the fallback placeholder is available in every case and a
  // notice has to win over it.
  const auto gate = [](auto fill) {
    PostingGate g;
    g.placeholder_handle = "design-team";
    fill(g);
    return g;
  };
  struct Case {
    const char* what;
    PostingGate gate;
    bool inspection;
    const char* placeholder;
  };
  // The cases that set two conditions at once prove the order: lobby over inspection, inspection
  // over a ban, group lock over a closed channel. Those with one condition pin its wording.
  const Case cases[] = {
      {"the lobby beats inspection", gate([](PostingGate& g) { g.is_lobby_channel = true; }), true,
       "Read-only \u2014 tap I Agree above to unlock"},
      {"inspection beats a ban", gate([](PostingGate& g) {
         g.block_notice = BlockNotice{BlockTag::AccountBan, ""};
       }),
       true, "Read-only \u2014 Law Enforcement inspection mode"},
      {"a ban", gate([](PostingGate& g) {
         g.block_notice = BlockNotice{BlockTag::AccountBan, ""};
       }),
       false, "Your account has been banned \u2014 tap for details"},
      {"a locked group beats a closed channel", gate([](PostingGate& g) {
         g.block_notice = BlockNotice{BlockTag::GroupLocked, ""};
         g.post_kind = 2;
       }),
       false, "This group is locked"},
      {"a restriction", gate([](PostingGate& g) {
         g.block_notice = BlockNotice{BlockTag::AccountRestriction, ""};
       }),
       false, "Your account has been restricted \u2014 tap for details"},
      {"a closed channel: its notice", gate([](PostingGate& g) {
         g.post_kind = 1;
         g.post_notice = "Closed here.";
       }),
       false, "Closed here."},
      {"otherwise the handle", gate([](PostingGate&) {}), false, "Message #design-team"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(composer_look(c.gate, c.inspection).placeholder, c.placeholder) << c.what;
}

TEST_F(ComposerTest, DisabledControlsTitlesAndReadOnlyByChatKind) {
  PostingGate dm;
  PostingGate notes;
  notes.is_home_or_self = true;
  PostingGate lobby;
  lobby.is_lobby_channel = true;
  lobby.post_kind = 1;
  lobby.post_reason = 4;
  lobby.post_notice = "Agree first.";
  PostingGate banned;
  banned.notice_from_account_or_group = true;
  banned.block_notice = BlockNotice{BlockTag::AccountBan, ""};
  // One row per chat kind. attach_title is also the expected emoji title, as the loop compares
  // both with it.
  struct Case {
    const char* what;
    PostingGate gate;
    bool inspection;
    bool attach, gift, emoji;  // disabled
    const char* gift_title;
    const char* attach_title;
    bool read_only;
  };
  // The inspection case keeps c_str() pointers into this string, so it must outlive the loop over
  // the cases.
  const std::string inspect(kInspectionControlTitle);
  // Own notes lose only the gift button and stay writable. The lobby puts its post notice on the
  // controls, while a ban disables them and leaves their titles as in a direct message. The
  // inspection case reuses the plain direct-message gate, so the flag alone accounts for its
  // result.
  const Case cases[] = {
      {"direct message", dm, false, false, false, false, "Gift Brainrot", "", false},
      {"own notes", notes, false, false, true, false, kNoGiftCounterpartText.data(), "", false},
      {"lobby", lobby, false, true, true, true, "Agree first.", "Agree first.", true},
      {"banned", banned, false, true, true, true, "Gift Brainrot", "", true},
      {"inspection", dm, true, true, true, true, inspect.c_str(), inspect.c_str(), true},
  };
  for (const Case& c : cases) {
    const ComposerLook look = composer_look(c.gate, c.inspection);
    EXPECT_EQ(look.attach_disabled, c.attach) << c.what;
    EXPECT_EQ(look.gift_disabled, c.gift) << c.what;
    EXPECT_EQ(look.emoji_disabled, c.emoji) << c.what;
    EXPECT_EQ(look.gift_title, c.gift_title) << c.what;
    EXPECT_EQ(look.attach_title, c.attach_title) << c.what;
    EXPECT_EQ(look.emoji_title, c.attach_title) << c.what;
    EXPECT_EQ(look.read_only, c.read_only) << c.what;
  }

  // Own notes in the screen: the gift button is greyed, titled, and its tap
  // only tells why; there is no typing line.
  TestDom dom(testing::ComposerProbe, props("self"));
  const auto gift = control(dom, "composer-gift");
  EXPECT_EQ(dom.style(gift, "opacity"), "0.45");
  EXPECT_EQ(dom.style(gift, "cursor"), "not-allowed");
  EXPECT_EQ(dom.attribute(gift, "title"), std::string(kNoGiftCounterpartText));
  // Only the gift button is greyed; attaching still works in the own notes.
  EXPECT_EQ(dom.style(control(dom, "composer-attach"), "opacity"), "1");
  EXPECT_EQ(dom.attribute(input(dom), "placeholder"), "Message #self-(only-you)");
  dom.click(gift);
  EXPECT_FALSE(state().composer.brainrot_popup_open.peek());
  // The tap must have run a script carrying the reason. The ASSERT guards the dereference below.
  ASSERT_TRUE(dom.document().last());
  EXPECT_NE(dom.document().last()->source().find("No one to gift here"), std::string::npos);
}

TEST_F(ComposerTest, EnterIsALineBreakAndSendsNothing) {
  TestDom dom(testing::ComposerProbe, props());
  dom.input(input(dom), "hello");
  // fire() reports whether a handler prevented the default action. False means that the browser
  // inserts the line break itself.
  const bool prevented = dom.fire(input(dom), "keydown", [] {
    veltra::KeyboardData enter;
    enter.key = "Enter";
    enter.key_code = 13;
    enter.which = 13;
    return enter;
  }());
  EXPECT_FALSE(prevented);
  // The fired key does not change the text here, so the input event that would follow in a browser
  // is given by hand.
  dom.input(input(dom), "hello\n");
  // Checks both ends of a send: no outgoing row was added and the probe recorded no call.
  EXPECT_TRUE(state().conversation.messages.peek().items.empty());
  EXPECT_EQ(testing::probe_record.sends, 0);
  EXPECT_EQ(state().composer.composer_text.peek(), "hello\n");
}

TEST_F(ComposerTest, ATapOnTheTextAreaOpensTheNoticeThatBlocksIt) {
  // An account ban: the text area is read-only, and a tap opens the ban modal.
  ui_flags::ModerationRecord ban;
  // Set before the composer is rendered, so the very first render is already read-only.
  ban.banned = true;
  ui_flags::MODERATION_STATE.set(ban);
  {
    TestDom dom(testing::ComposerProbe, props());
    EXPECT_EQ(dom.attribute(input(dom), "readonly"), "true");
    EXPECT_EQ(dom.attribute(input(dom), "placeholder"),
              "Your account has been banned \u2014 tap for details");
    // The test DOM delivers the input event despite the readonly attribute, so this shows that the
    // handler itself refuses the text.
    dom.input(input(dom), "sneaky");
    EXPECT_EQ(state().composer.composer_text.peek(), "") << "a read-only composer takes no text";
    // The notice is still closed after the refused input, so the click below is what opens it.
    EXPECT_FALSE(ui_flags::MODERATION_NOTICE_OPEN.peek());
    dom.click(input(dom));
    EXPECT_TRUE(ui_flags::MODERATION_NOTICE_OPEN.peek());
    EXPECT_TRUE(ui_flags::MODERATION_NOTICE.peek());
  }
  // A group lock: the group-lock notice.
  dm_genesis::set_channel_lock("chan-1",
                               {ui_flags::AppealStatus::not_appealed(), "Locked.", "g1", "Cats", "cats"});
  // The gate only says that a group lock applies. The click carries "chan-1", the id under which
  // the lock was stored above.
  PostingGate locked;
  locked.notice_from_account_or_group = true;
  locked.block_notice = BlockNotice{BlockTag::GroupLocked, ""};
  on_text_area_click({"chan-1", locked, false, {}, {}});
  EXPECT_TRUE(ui_flags::GROUP_LOCK_NOTICE.peek());
  // Nothing blocks: nothing opens.
  ui_flags::GROUP_LOCK_NOTICE.set(std::nullopt);
  // The notice was cleared just before; otherwise the one opened by the previous click would still
  // be there.
  on_text_area_click({"chan-1", PostingGate{}, false, {}, {}});
  EXPECT_FALSE(ui_flags::GROUP_LOCK_NOTICE.peek());
}

TEST_F(ComposerTest, OpeningOnePopupClosesTheOthers) {
  TestDom dom(testing::ComposerProbe, props());
  const auto& s = state();
  dom.click(control(dom, "composer-attach"));
  EXPECT_TRUE(s.composer.attach_menu_open.peek());
  // Opens the card by hand beside the attachment menu, so the next tap has two things to close.
  s.composer.shown_brainrot_card.set(brainrot_catalog::BrainrotCatalogEntry{});
  dom.settle();
  dom.click(control(dom, "composer-emoji"));
  EXPECT_TRUE(s.composer.gif_picker_open.peek());
  EXPECT_FALSE(s.composer.attach_menu_open.peek());
  EXPECT_FALSE(s.composer.shown_brainrot_card.peek());
  dom.click(control(dom, "composer-gift"));
  EXPECT_TRUE(s.composer.brainrot_popup_open.peek());
  EXPECT_FALSE(s.composer.gif_picker_open.peek());
  dom.click(control(dom, "composer-gift"));
  EXPECT_FALSE(s.composer.brainrot_popup_open.peek()) << "a second tap closes it";
  EXPECT_FALSE(s.composer.attach_menu_open.peek());

  // Inspection mode: the round controls do nothing.
  const ComposerContext inspecting{kDm, PostingGate{}, true, s.composer, s.conversation.chat_key};
  // The handlers are called directly with the inspection flag set, as the rendered composer is not
  // in that mode. All three popups are closed at this point, so finding them closed afterwards
  // means none was opened.
  on_attach_click(inspecting);
  on_gift_click(inspecting);
  on_emoji_click(inspecting);
  dom.settle();
  EXPECT_FALSE(s.composer.attach_menu_open.peek() || s.composer.gif_picker_open.peek() ||
               s.composer.brainrot_popup_open.peek());
}

TEST_F(ComposerTest, ASuggestionReplacesTheTypedFragment) {
  TestDom dom(testing::ComposerProbe, props());
  dom.input(input(dom), "hi @an");
  // The 2 counts "an" without the "@". The text before the trigger stays, the trigger is not
  // doubled, and a blank follows the name: "hi @an" becomes "hi @Ana ".
  complete_suggestion(state().composer, 2, "@", "Ana");
  dom.settle();
  EXPECT_EQ(state().composer.composer_text.peek(), "hi @Ana ");
  EXPECT_NE(writes(dom).back().find("\"hi @Ana \""), std::string::npos);
  dom.input(input(dom), "#\u00e9t");
  // "ét" is 2 characters but 3 bytes, so this passes only if the fragment is removed by
  // characters.
  complete_suggestion(state().composer, 2, "#", "\u00e9t\u00e9");
  dom.settle();
  EXPECT_EQ(state().composer.composer_text.peek(), "#\u00e9t\u00e9 ");
}

TEST_F(ComposerTest, TheMentionRowsCompleteTheTypedWordAndKeepTheirKeysApart) {
  ComposerProbeProps p = props();
  p.title = "Everyone";  // the peer's key is the same as everyone's
  TestDom dom(testing::ComposerProbe, p);
  dom.input(input(dom), "hi @");
  dom.settle();
  const auto list = dom.find_by_attribute("data-app-test", "mention-suggestions");
  ASSERT_TRUE(list);
  EXPECT_TRUE(dom.find_by_key("mention-everyone"));
  // The second row with the same key has index 1, which becomes its suffix.
  EXPECT_TRUE(dom.find_by_key("mention-everyone-1"));
  EXPECT_FALSE(dom.find_by_attribute("data-app-test", "channel-suggestions")) << "no channels outside groups";

  // Capitals still match the lower-case key, and the tap replaces them with the key's own
  // spelling.
  dom.input(input(dom), "hi @EVE");
  dom.settle();
  dom.click(*dom.find_by_key("mention-everyone"));
  dom.settle();
  EXPECT_EQ(state().composer.composer_text.peek(), "hi @everyone ");
  EXPECT_FALSE(dom.find_by_attribute("data-app-test", "mention-suggestions"))
      << "a trailing blank ends the word";
}

}  // namespace
}  // namespace tavik::chat_view
