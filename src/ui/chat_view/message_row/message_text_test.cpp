#include "src/ui/chat_view/message_row/message_text.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "client_store/testing/fresh_account.h"
#include "config/app_config.h"
#include "src/ui/chat_messages_api/account/profile_cache.h"
#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"
#include "src/ui/link_embeds/maps_addresses.h"
#include "src/ui/link_embeds/view/open_link.h"
#include "src/ui/local_store/testing/sign_in.h"
#include "veltra/logging.h"
#include "veltra/testing/log_capture.h"
#include "veltra/testing/run.h"
#include "veltra/testing/test_dom.h"
#include "veltra/vdom/hooks.h"
#include "veltra/vdom/html.h"

namespace tavik::chat_view::message_row {
namespace {

using veltra::testing::TestDom;

// The signed-in account. It is one half of each direct chat id expected below.
constexpr const char* kOwn = "tavikaccountid7";

struct Message {
  std::uint32_t id = 0;
  std::string text;
  bool operator==(const Message&) const = default;
};

struct HostProps {
  std::vector<Message> messages;
  bool operator==(const HostProps&) const = default;
};

// Plays the parent's part: it owns the signal that the rows write to and shows it in the "opened"
// element, where empty text means no chat has been opened. Each message sits in its own row, keyed
// by its id.
veltra::Element Host(const HostProps& h) {
  using namespace veltra::html;
  const auto open_chat = veltra::use_signal(std::optional<std::string>());
  std::vector<veltra::Element> rows;
  for (const Message& m : h.messages) {
    rows.push_back(div({key(std::to_string(m.id)), attr("data-row", std::to_string(m.id))},
                       veltra::component(MessageText, {m.id, m.text, open_chat})));
  }
  return div({}, span({id("opened")}, open_chat.read().value_or("")), div({id("rows")}, std::move(rows)));
}

// The default id 11 is also what ends up in a location card's frame id, "loc-map-11".
HostProps one(std::string text, std::uint32_t id = 11) { return HostProps{{{id, std::move(text)}}}; }

class MessageTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The fresh account has to come before the sign-in, so that the sign-in lands in the new
    // store.
    app_client_store::testing::start_fresh_account();
    local_store::testing::sign_in_as(kOwn);
  }
  void TearDown() override { app_client_store::testing::start_fresh_account(); }
};

// The marker's fields are latitude, longitude, altitude and label, divided by "|".
TEST_F(MessageTextTest, LocationCardShowsSixDecimalsTheAltitudeAndALazyFrame) {
  TestDom dom(Host, one("[loc]1.5|103.25|12|Cafe Rio", 11));
  const auto card = dom.find_by_attribute("data-location-card", "1");
  ASSERT_TRUE(card) << dom.html();
  EXPECT_EQ(dom.text(*dom.find_by_attribute("data-coordinates", "1")),
            "Lat 1.500000, Lng 103.250000 \u00B7 Alt 12 m");
  EXPECT_TRUE(dom.find_by_text("\U0001F4CD Cafe Rio"));
  const auto frame = dom.find_by_id("loc-map-11");
  ASSERT_TRUE(frame);
  const config::MapsService& maps = config::app_config().maps;
  const std::string embed = link_embeds::maps_place_embed(maps, 1.5, 103.25);
  EXPECT_EQ(dom.attribute(*frame, "data-src"), embed);
  // The address may sit only in data-src; a src here would make the browser load the map as soon
  // as the card is drawn.
  EXPECT_FALSE(dom.attribute(*frame, "src"));
  EXPECT_EQ(dom.attribute(*frame, "title"), "Location");
  EXPECT_EQ(dom.attribute(*dom.find_by_text("Open in Google Maps \u2197"), "href"),
            "https://" + maps.embed_host + "/maps?q=1.500000,103.250000");
  // The tap's effect is read from the last script sent to the document, which has to name this
  // card's frame and the same address the frame was given.
  dom.click(*dom.find_by_attribute("title", "Back to pin"));
  EXPECT_EQ(dom.document().last()->source(), link_embeds::back_to_pin_script("loc-map-11", embed));

  // An empty altitude field must drop the whole "Alt" part, not show it as 0.
  TestDom plain(Host, one("[loc]1.5|103.25||"));
  EXPECT_EQ(plain.text(*plain.find_by_attribute("data-coordinates", "1")), "Lat 1.500000, Lng 103.250000");
}

TEST_F(MessageTextTest, TwoMapCardsHaveTheirOwnFrames) {
  // Both messages hold the same place, so only the message id can keep the two frame ids apart.
  TestDom dom(Host, HostProps{{{3, "[loc]1|2||A"}, {4, "[loc]1|2||A"}}});
  EXPECT_TRUE(dom.find_by_id("loc-map-3"));
  EXPECT_TRUE(dom.find_by_id("loc-map-4"));
}

TEST_F(MessageTextTest, RunsAreKeyedByPositionAndKind) {
  const std::string picture = "https://media.test/cat.png";
  // Splits into eight ranges: 0 "hi ", 1 the mention, 2 a space, 3 the picture, 4 " or ", 5 the
  // phone number, 6 a space, 7 the link. The spaces between are plain runs of their own, which is
  // why the keys below skip none of the numbers.
  TestDom dom(Host, one("hi @ana " + picture + " or +65 6123 4567 https://example.test/x"));
  EXPECT_TRUE(dom.find_by_key("txt-0"));
  EXPECT_TRUE(dom.find_by_key("user-1-ana"));
  EXPECT_TRUE(dom.find_by_key("txt-2"));
  EXPECT_TRUE(dom.find_by_key("url-img-3"));
  EXPECT_TRUE(dom.find_by_key("txt-4"));
  EXPECT_TRUE(dom.find_by_key("phone-5-+65 6123 4567"));
  EXPECT_TRUE(dom.find_by_key("txt-6"));
  EXPECT_TRUE(dom.find_by_key("url-link-7"));
  EXPECT_EQ(dom.text(*dom.find_by_key("user-1-ana")), "@ana");
  EXPECT_EQ(dom.style(*dom.find_by_key("user-1-ana"), "cursor"), "pointer");
  EXPECT_EQ(dom.attribute(*dom.find_by_attribute("alt", picture), "src"), picture);
  const auto block = dom.find_by_attribute("data-message-text", "1");
  EXPECT_EQ(dom.style(*block, "color"), "#DBDEE1");
  EXPECT_EQ(dom.style(*block, "font-style"), "normal");
}

TEST_F(MessageTextTest, WhatDrawsNothingAndTheDeletedText) {
  // The first two are blank after trimming and the rest are a single marker. The file marker has
  // spaces around it to show that they do not turn it into a caption.
  for (const char* text : {"", "  \n ", "[voice:abc|dGV4dA==]", " [file:https://a.test/f|text/plain|f|1] ",
                           "[pending-media:abc]", "[failed-media:abc|x]"}) {
    TestDom dom(Host, one(text));
    EXPECT_FALSE(dom.find_by_attribute("data-message-text", "1")) << text << dom.html();
    // Checking the whole rows element also catches text drawn outside a text block.
    EXPECT_EQ(dom.text(*dom.find_by_id("rows")), "") << text;
  }
  // A file marker inside a caption leaves the caption.
  TestDom caption(Host, one("look [file:https://a.test/f|text/plain|f|1]"));
  // The space that stood before the marker is gone as well, so the text is exactly "look".
  EXPECT_EQ(caption.text(*caption.find_by_attribute("data-message-text", "1")), "look");

  TestDom dom(Host, one("This message has been deleted"));
  const auto block = dom.find_by_attribute("data-message-text", "1");
  ASSERT_TRUE(block);
  EXPECT_EQ(dom.style(*block, "color"), "#949BA4");
  EXPECT_EQ(dom.style(*block, "font-style"), "italic");
}

// One mention is an account key and needs no cached contact; the other is a user name found
// through the contact stored here, with "Ana" matching "ana" despite the capital.
TEST_F(MessageTextTest, AMentionOpensTheDirectChatOfItsAccount) {
  store::CachedContact contact;
  contact.set_tavikaccountid("tavikaccountid12");
  contact.set_display_name("Ana Bell");
  contact.set_username("ana");
  api::store_cached_contact(contact);

  TestDom dom(Host, one("@tavikaccountid9 and @Ana"));
  dom.click(*dom.find_by_key("user-0-tavikaccountid9"));
  EXPECT_EQ(dom.text(*dom.find_by_id("opened")), "app-id-dm:tavikaccountid7-tavikaccountid9");
  dom.click(*dom.find_by_key("user-2-Ana"));
  // The two accounts stand in text order, not number order: "12" comes before "7" because "1"
  // sorts before "7".
  EXPECT_EQ(dom.text(*dom.find_by_id("opened")), "app-id-dm:tavikaccountid12-tavikaccountid7");
}

// Taps on names the service is asked about: a row's profiles may still be on
// their way when the user taps a mention in it.
class MentionTaps : public api::StandInTest {
 protected:
  // Counts the scripts sent to the document that contain the refusal text. The count covers the
  // document's whole life, so two refused taps give 2.
  static std::size_t refusals(TestDom& dom) {
    std::size_t toasts = 0;
    for (const auto& script : dom.document().scripts())
      if (script->source().find(kUnknownMentionText) != std::string::npos) ++toasts;
    return toasts;
  }
  // Settles the DOM on each poll before asking whether it is done, so that writes made by a
  // finished lookup are drawn before the condition reads them.
  static bool settled_until(TestDom& dom, const std::function<bool()>& done) {
    return veltra::testing::run_until([&] {
      dom.settle();
      return done();
    });
  }
};

TEST_F(MentionTaps, ANameNoCachedProfileKnowsYetOpensItsChatOnceTheServiceFindsIt) {
  stand_in().put_state("me/tavikaccountid12", {{"username", "ana"}, {"display_name", "Ana Bell"}});
  // The delay holds the answer back long enough for the check right after the click to see that
  // nothing has opened yet.
  stand_in().add_fault({{"path", "/v1/accounts/ana"}, {"action", "delay"}, {"delay_ms", 300}, {"count", 1}});
  TestDom dom(Host, one("Ask @ana"));
  dom.click(*dom.find_by_key("user-1-ana"));
  EXPECT_EQ(dom.text(*dom.find_by_id("opened")), "") << "nothing opens before the answer";
  ASSERT_TRUE(settled_until(dom, [&] { return !dom.text(*dom.find_by_id("opened")).empty(); }));
  EXPECT_EQ(dom.text(*dom.find_by_id("opened")), "app-id-dm:tavikaccountid12-tavikaccountid7");
  EXPECT_EQ(refusals(dom), 0u);
}

TEST_F(MentionTaps, AMentionOfNobodyOpensNothingAndSaysSo) {
  veltra::testing::LogCapture logs(veltra::log::logger("chat_view"));
  TestDom dom(Host, one("@nobody @tavikaccountid007"));
  dom.click(*dom.find_by_key("user-0-nobody"));
  dom.click(*dom.find_by_key("user-2-tavikaccountid007"));
  // Waiting for both refusals first gives the next check its meaning: by then neither tap has an
  // answer outstanding that could still open a chat.
  ASSERT_TRUE(settled_until(dom, [&] { return refusals(dom) == 2; })) << "each tap says so";
  EXPECT_EQ(dom.text(*dom.find_by_id("opened")), "");
  EXPECT_TRUE(logs.contains("mention `nobody` has no canonical tavikaccountid; DM open refused"));
  EXPECT_TRUE(logs.contains("mention `tavikaccountid007` has no canonical tavikaccountid; DM open refused"));
}

// A received text of any size: its combining runs are drawn cut and its
// body a piece at a time, each "Show more" adding the next piece.
TEST_F(MessageTextTest, AnOversizedTextIsDrawnBoundedAndAPieceAtATime) {
  // One letter with 100,000 combining marks, a space and 9,000 letters. With the marks cut to
  // four, 1 + 4 + 1 + 9,000 = 9,006 characters are left to draw.
  std::string body = "Z";
  for (int i = 0; i < 100'000; ++i) body += "\u0301";
  body += " " + std::string(9'000, 'x');
  TestDom dom(Host, one(body));
  const auto text = [&] { return dom.text(*dom.find_by_attribute("data-message-text", "1")); };
  // Eleven bytes: the letter, four marks of two bytes each, the space and the first "x".
  EXPECT_EQ(text().substr(0, 11), "Z\u0301\u0301\u0301\u0301 x");
  // The first piece is 4,000 characters: the letter, four marks and 3,995 more, the space among
  // them. Sizes here are in bytes, hence 4 * 2 for the marks, and the button's label lies inside
  // the block, so it counts too.
  EXPECT_EQ(text().size(), std::string("Z").size() + 4 * 2 + 3'995 + std::string("Show more").size());
  dom.click(*dom.find_by_attribute("data-app-test", "message-show-more"));
  EXPECT_EQ(text().size(), 1 + 4 * 2 + 7'995 + std::string("Show more").size());
  dom.click(*dom.find_by_attribute("data-app-test", "message-show-more"));
  // A third piece raises the limit to 12,000, beyond the 9,006 characters there are, so the label
  // no longer adds to the size.
  EXPECT_EQ(text().size(), 1 + 4 * 2 + 1 + 9'000) << "the whole text, and no button";
  EXPECT_FALSE(dom.find_by_attribute("data-app-test", "message-show-more"));
}

}  // namespace
}  // namespace tavik::chat_view::message_row
