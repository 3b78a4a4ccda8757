#include "src/ui/chat_view/gif_picker/gif_picker.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "client_store/typed_access.h"
#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"
#include "src/ui/chat_view/gif_picker/gif_picker_actions.h"
#include "src/ui/klipy/gif_generation.h"
#include "src/ui/klipy/klipy_client.h"
#include "src/ui/local_store/proto/value_records.pb.h"
#include "src/ui/pin_gate/pin_gate.h"
#include "src/ui/state/user_content/emoji_usage.h"
#include "veltra/testing/test_dom.h"
#include "veltra/vdom/hooks.h"

namespace tavik::gif_picker {
namespace {

using nlohmann::json;
using veltra::testing::TestDom;

// What the chat view would hold, and what its services were asked.
struct Host {
  GifPickerProps props;
  std::vector<std::string> composer_writes;
  std::vector<std::pair<std::uint32_t, std::string>> reactions;
};
// Root takes no arguments and finds its data through this pointer, which is set only between SetUp
// and TearDown.
Host* host = nullptr;

// The signals are created before picker_open is read and whether or not the sheet is shown, so
// closing it unmounts GifPicker while the query, the category and the GIF list live on.
veltra::Element Root() {
  GifPickerProps& p = host->props;
  {
    p.messages = veltra::use_signal([] { return chat_view::ChatMessageList{}; });
    p.composer_has_text = veltra::use_signal(false);
    p.emoji_category = veltra::use_signal(std::uint32_t{0});
    p.emoji_query = veltra::use_signal(std::string());
    p.gif_query = veltra::use_signal(std::string());
    // A text that is not empty lets the tests tell appending from replacing.
    p.composer_text = veltra::use_signal(std::string("Hi"));
    p.gifs_loaded = veltra::use_signal(false);
    p.gifs = veltra::use_signal(std::vector<klipy::PickerGif>());
    p.picker_tab = veltra::use_signal(std::uint8_t{0});
    p.card_detail = veltra::use_signal(OptionalCard());
    p.staged_card = veltra::use_signal(OptionalCard());
    p.staged_media = veltra::use_signal(std::optional<chat_view::GifSelection>());
    p.reaction_target = veltra::use_signal(std::optional<std::uint32_t>());
    p.attach_menu_open = veltra::use_signal(false);
    p.cards_popup_open = veltra::use_signal(false);
    p.picker_open = veltra::use_signal(true);
    // Fills in only the default of zero; a cap set before the render is kept.
    if (p.composer_cap == 0) p.composer_cap = 4096;
    p.set_composer_text = [](std::string text) { host->composer_writes.push_back(std::move(text)); };
    p.toggle_reaction = [](std::uint32_t id, std::string emoji) { host->reactions.emplace_back(id, emoji); };
  }
  return p.picker_open.read() ? veltra::component(GifPicker, p) : veltra::empty();
}

class GifPickerTest : public api::StandInTest {
 protected:
  void SetUp() override {
    api::StandInTest::SetUp();
    host = &host_;
    stand_in().put_state("gifs", json::object());
  }
  void TearDown() override {
    // The DOM goes first because Root and the service callbacks use `host`.
    dom_.reset();
    host = nullptr;
    api::StandInTest::TearDown();
  }
  TestDom& dom() {
    // Built on first use, so a test can set delays or faults before anything is mounted.
    if (!dom_) dom_.emplace(Root);
    return *dom_;
  }
  const GifPickerProps& p() const { return host_.props; }
  void click(std::string_view test_id) {
    auto e = dom().find_by_attribute("data-app-test", test_id);
    // A failed ASSERT leaves only this helper, not the test that called it; the later checks still
    // run.
    ASSERT_TRUE(e) << test_id;
    dom().click(*e);
  }
  void type(std::string_view test_id, std::string text) {
    auto e = dom().find_by_attribute("data-app-test", test_id);
    ASSERT_TRUE(e) << test_id;
    dom().input(*e, std::move(text));
  }
  // An empty result means that no text block is shown.
  std::string empty_text() {
    auto e = dom().find_by_attribute("data-app-test", "picker-empty");
    return e ? dom().text(*e) : "";
  }
  std::size_t gif_cells() {
    auto grid = dom().find_by_attribute("data-app-test", "gif-grid");
    return grid ? veltra::testing::element_children(dom().node(*grid)).size() : 0;
  }
  // Settles the DOM before each check, so an answer that has come in meanwhile is rendered when
  // `done` looks.
  bool settle_until(const std::function<bool()>& done) {
    return veltra::testing::run_until([&] {
      dom().settle();
      return done();
    });
  }
  std::size_t list_requests(std::string_view path) { return stand_in().requests("media", path).size(); }

  Host host_;
  std::optional<TestDom> dom_;
};

TEST_F(GifPickerTest, PickingAnEmojiAppendsItCountsItAndCloses) {
  dom();
  EXPECT_TRUE(dom().find_by_text("Emoji"));
  // Nothing has been counted yet and the category is "Most used", so this also shows that its grid
  // has emoji without any usage.
  click("emoji-picker-1F600");
  EXPECT_EQ(p().composer_text.peek(), "Hi😀");
  EXPECT_EQ(host_.composer_writes, std::vector<std::string>{"Hi😀"});
  EXPECT_TRUE(p().composer_has_text.peek());
  EXPECT_FALSE(p().picker_open.peek());
  // Read from the store rather than from EMOJI_USAGE, so the saving is covered as well as the
  // counting.
  auto stored = app_client_store::get_value<store::I64MapValue>(user_content::kEmojiUsageKey);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->entries().at("😀"), 1);

  p().picker_open.set(true);
  // Mounts the reopened sheet again; without it the click would find no cell.
  dom().settle();
  click("emoji-picker-1F600");
  stored = app_client_store::get_value<store::I64MapValue>(user_content::kEmojiUsageKey);
  EXPECT_EQ(stored->entries().at("😀"), 2);
}

TEST_F(GifPickerTest, MoreEmojiReactsInsteadAndLeavesTheText) {
  dom();
  p().reaction_target.set(7u);
  dom().settle();
  EXPECT_TRUE(dom().find_by_text("More Emoji"));
  EXPECT_FALSE(dom().find_by_attribute("data-app-test", "media-picker-tab-1")) << "no tab bar";
  click("emoji-picker-1F603");
  EXPECT_EQ(host_.reactions, (std::vector<std::pair<std::uint32_t, std::string>>{{7u, "😃"}}));
  EXPECT_EQ(p().composer_text.peek(), "Hi");
  EXPECT_TRUE(host_.composer_writes.empty());
  EXPECT_FALSE(p().reaction_target.peek());
  EXPECT_FALSE(p().picker_open.peek());
  EXPECT_EQ(user_content::EMOJI_USAGE.peek().at("😃"), 1u) << "counted in both modes";
}

TEST_F(GifPickerTest, AnEmojiThatWouldPassTheCapIsLeftOut) {
  dom();
  // The copy has its own cap but shares the signals, so what pick_emoji does through it shows in
  // p(). It is called directly because the mounted sheet has the cap of 4096.
  GifPickerProps at_cap = p();
  at_cap.composer_cap = 2;  // "Hi" fills it
  pick_emoji(at_cap, emoji_catalog::EMOJI_CATEGORIES[0].entries[0]);
  EXPECT_EQ(p().composer_text.peek(), "Hi");
  EXPECT_TRUE(host_.composer_writes.empty());
  // The sheet closes even though nothing was added.
  EXPECT_FALSE(p().picker_open.peek());

  p().picker_open.set(true);
  at_cap.composer_cap = 3;  // one character: an emoji of one code point fits
  pick_emoji(at_cap, emoji_catalog::EMOJI_CATEGORIES[0].entries[0]);
  EXPECT_EQ(p().composer_text.peek(), "Hi😀");
}

TEST_F(GifPickerTest, SearchHidesTheStripAndBlankShowsTheNoMatchText) {
  dom();
  EXPECT_TRUE(dom().find_by_attribute("data-app-test", "emoji-cat-0"));
  type("emoji-search", " ");
  EXPECT_FALSE(dom().find_by_attribute("data-app-test", "emoji-cat-0"));
  EXPECT_EQ(empty_text(), "No emoji match your search.");
  // Emptying the field brings the strip back, which the next click needs.
  type("emoji-search", "");
  // The last category holds OpenMoji's own symbols.
  click("emoji-cat-11");
  EXPECT_EQ(empty_text(), "");
  EXPECT_TRUE(dom().find_by_attribute("data-app-test", "emoji-picker-E000"));

  // Closing keeps the query and the category; it leaves the GIF tab.
  p().picker_tab.set(kGifTab);
  p().emoji_query.set("grin");
  dom().settle();
  EXPECT_TRUE(dom().find_by_text("GIFs"));
  close_picker_sheet(p());
  dom().settle();
  EXPECT_FALSE(p().picker_open.peek());
  EXPECT_EQ(p().picker_tab.peek(), kEmojiTab);
  EXPECT_EQ(p().emoji_query.peek(), "grin");
  EXPECT_EQ(p().emoji_category.peek(), 11u);
}

TEST_F(GifPickerTest, FirstVisitLoadsTrendingAndARevisitDoesNot) {
  stand_in().put_state("gifs", {{"delays", {{"", 500}}}});  // the loading text stays up meanwhile
  dom();
  click("media-picker-tab-1");
  EXPECT_EQ(empty_text(), "Loading trending GIFs from KLIPY...");
  ASSERT_TRUE(settle_until([&] { return gif_cells() == 20; }));
  EXPECT_TRUE(dom().find_by_text("Powered by KLIPY"));
  EXPECT_EQ(list_requests("/v1/gifs/trending"), 1u);
  EXPECT_EQ(stand_in().requests("media", "/v1/gifs/trending")[0].at("raw_path"),
            "/v1/gifs/trending?page=1&per_page=20");

  // The list is not empty on the way back to the GIF tab, so select_picker_tab starts nothing and
  // the count stays at 1.
  click("media-picker-tab-0");
  click("media-picker-tab-1");
  dom().settle();
  EXPECT_EQ(gif_cells(), 20u);
  EXPECT_EQ(list_requests("/v1/gifs/trending"), 1u);
}

TEST_F(GifPickerTest, OnlyTheLatestSearchShowsAndAClearedQueryBringsTrendingBack) {
  // Holds the "ca" answer back for 800 ms so that it lands after the one for "cat"; the fixed wait
  // of 1200 ms further down outlasts it.
  stand_in().put_state("gifs", {{"delays", {{"ca", 800}}}});
  dom();
  click("media-picker-tab-1");
  ASSERT_TRUE(settle_until([&] { return gif_cells() == 20; }));
  type("gif-search", "ca");
  type("gif-search", "cat");
  ASSERT_TRUE(settle_until([&] { return gif_cells() == 5; }));  // the five cats
  // Both requests reach the server: the older one is not cancelled, only its answer is dropped.
  ASSERT_TRUE(settle_until([&] { return list_requests("/v1/gifs/search") == 2; }));
  // The late "ca" answer (party, dance and cat GIFs) must not replace it.
  veltra::testing::run_until([] { return false; }, std::chrono::milliseconds(1200));
  dom().settle();
  EXPECT_EQ(gif_cells(), 5u);
  for (const auto& g : p().gifs.peek()) EXPECT_TRUE(g.id.starts_with("cat-")) << g.id;

  // Two spaces trim to nothing, so run_gif_search loads trending, the second such request of this
  // test.
  type("gif-search", "  ");
  ASSERT_TRUE(settle_until([&] { return gif_cells() == 20; }));
  EXPECT_EQ(list_requests("/v1/gifs/trending"), 2u);
}

TEST_F(GifPickerTest, AClosedConnectionShowsBothEmptyTexts) {
  stand_in().add_fault({{"service", "media"}, {"path", "/v1/gifs/*"}, {"action", "close"}});
  dom();
  click("media-picker-tab-1");
  // The flag turns true although the connection failed, because the failure is applied as an empty
  // list.
  ASSERT_TRUE(settle_until([&] { return p().gifs_loaded.peek(); }));
  EXPECT_EQ(empty_text(), "No trending GIFs available right now. Check your connection or try again.");
  type("gif-search", "cat");
  // Waits for the request and not for the list, which is empty both before and after.
  ASSERT_TRUE(settle_until([&] { return list_requests("/v1/gifs/search") == 1; }));
  dom().settle();
  EXPECT_EQ(empty_text(), "No GIFs match your search.");
}

TEST_F(GifPickerTest, PickingAGifStagesItReplacesTheCardAndReportsTheShare) {
  dom();
  // A default entry is enough, as only its presence is checked.
  p().staged_card.set(brainrot_catalog::BrainrotCatalogEntry{});
  p().attach_menu_open.set(true);
  // Set directly and not through select_picker_tab, so no trending load starts and the typed
  // search is the only list request.
  p().picker_tab.set(kGifTab);
  dom().settle();
  type("gif-search", "dog");
  ASSERT_TRUE(settle_until([&] { return gif_cells() == 5; }));
  const klipy::PickerGif first = p().gifs.peek().front();
  click("klipy-gif-" + first.id);
  const auto staged = p().staged_media.peek();
  ASSERT_TRUE(staged);
  EXPECT_EQ(staged->key, "klipy-" + first.id);
  EXPECT_EQ(staged->title, "");
  EXPECT_EQ(staged->url, first.url);
  EXPECT_TRUE(staged->texts.empty());
  EXPECT_EQ(staged->provider, "KLIPY");
  EXPECT_FALSE(p().staged_card.peek());
  EXPECT_FALSE(p().picker_open.peek());
  EXPECT_FALSE(p().attach_menu_open.peek());
  EXPECT_FALSE(p().card_detail.peek());
  // The share report runs in the background, so it may reach the server after the sheet has
  // closed.
  ASSERT_TRUE(veltra::testing::run_until(
      [&] { return stand_in().get_state("gifs/shares").at("shares").size() == 1; }));
  EXPECT_EQ(stand_in().get_state("gifs/shares").at("shares")[0], json::array({kToken, first.id}));
}

TEST_F(GifPickerTest, ThePinIsAskedOnlyWithTheSwitchOnAndAPinSet) {
  const klipy::PickerGif gif{"g1", "https://m/g1.gif", 1, 1};
  dom();
  pin_gate::OCD_GATE_SIGNALS.send_gif.set(true);
  confirm_send_gif(p(), gif);
  EXPECT_TRUE(p().staged_media.peek()) << "no PIN set: staged at once";

  // Cleared so that the next check shows what the second call did, not what the first one left.
  p().staged_media.set(std::nullopt);
  pin_gate::OCD_PIN_HASH.set("hash");
  confirm_send_gif(p(), gif);
  EXPECT_FALSE(p().staged_media.peek());
  const auto prompt = pin_gate::PENDING_PIN_PROMPT.peek();
  ASSERT_TRUE(prompt);
  EXPECT_EQ(prompt->title, "Send this GIF?");
  EXPECT_EQ(prompt->confirm_label, "Send");
  // Runs the stored action without entering a PIN; it is the send_gif_message call that
  // confirm_send_gif handed over.
  prompt->action.run_once();
  EXPECT_EQ(p().staged_media.peek()->key, "klipy-g1");
  veltra::testing::run_until([&] { return stand_in().get_state("gifs/shares").at("shares").size() == 1; });
}

TEST_F(GifPickerTest, RequestsEncodeTheQueryAndCarryTheBearerOnlyWithASession) {
  EXPECT_TRUE(run(klipy::fetch_search("café au lait", 1)).empty());
  auto searches = stand_in().requests("media", "/v1/gifs/search");
  ASSERT_EQ(searches.size(), 1u);
  // The query is percent-encoded as UTF-8: "é" becomes the two bytes %C3%A9, and a space becomes
  // %20, not a plus sign.
  EXPECT_EQ(searches[0].at("raw_path"), "/v1/gifs/search?q=caf%C3%A9%20au%20lait&page=1&per_page=20");
  EXPECT_EQ(tavik::testing::StandIn::header(searches[0], "authorization"), std::string("Bearer ") + kToken);

  run(klipy::share_klipy_gif(""));
  // The one request is the search from above.
  EXPECT_TRUE(stand_in().requests("media", "").size() == 1u) << "an empty id sends nothing";

  app_client_store::testing::reset_store();  // signed out
  EXPECT_TRUE(run(klipy::fetch_trending(1)).empty()) << "the proxy refuses";
  const auto trending = stand_in().requests("media", "/v1/gifs/trending");
  // The request still goes out without a session, only with no authorization header.
  ASSERT_EQ(trending.size(), 1u);
  EXPECT_EQ(tavik::testing::StandIn::header(trending[0], "authorization"), "");
}

TEST_F(GifPickerTest, OddAnswerShapesGiveAnEmptyList) {
  // The first three texts hold no array of GIFs; the last has an item, and the result is still an
  // empty list rather than an error.
  for (const char* text :
       {"{}", R"({"data":{}})", R"({"data":null})",
        R"({"data":{"data":[{"slug":"a","file":{"md":{"gif":{"url":"https://m/a","width":480.0}}}}]}})"}) {
    stand_in().put_state("gifs", {{"answer_text", text}});
    EXPECT_TRUE(run(klipy::fetch_trending(1)).empty()) << text;
  }
  stand_in().put_state("gifs", json::object());
  // With 20 to a page, page 2 of 30 holds the remaining 10.
  EXPECT_EQ(run(klipy::fetch_trending(2)).size(), 10u) << "the second page of 30";
}

TEST(GifGeneration, OnlyTheLatestRequestIsCurrent) {
  const std::uint64_t first = klipy::next_gif_generation();
  const std::uint64_t second = klipy::next_gif_generation();
  // Compared with `first` and not with a fixed number, because other tests in the same process may
  // have drawn numbers before.
  EXPECT_EQ(second, first + 1);
  EXPECT_FALSE(klipy::is_current_gif_generation(first));
  EXPECT_TRUE(klipy::is_current_gif_generation(second));
}

}  // namespace
}  // namespace tavik::gif_picker
