/*
 * Mounts single links in a test DOM through Host and checks the drawn nodes, the button rows and
 * the scripts that clicks evaluate. Many cases let classified() pick the kind from the address;
 * others set the kind by hand, so that drawing is tested apart from classification. Nodes are then
 * looked up by key, id, attribute or text. Service hosts come from the app config, so the cases
 * follow its values. Scripts after clicks are compared with the output of open_link_script and
 * back_to_pin_script, whose quoting is tested here on its own. The fixture starts a fresh account
 * before and after each test.
 */
#include "src/ui/link_embeds/view/link_embed.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "client_store/testing/fresh_account.h"
#include "config/app_config.h"
#include "src/ui/link_embeds/classify_message_link.h"
#include "src/ui/link_embeds/view/open_link.h"
#include "src/ui/link_embeds/view/youtube_embed.h"
#include "veltra/testing/test_dom.h"
#include "veltra/vdom/html.h"

namespace tavik::link_embeds {
namespace {

using ::testing::HasSubstr;
using veltra::testing::TestDom;

const config::AppConfig& cfg() { return config::app_config(); }
std::string maps_host() { return cfg().maps.embed_host; }

// Props for Host. The defaults show up in the expected names: position 3 gives "url-img-3", and
// message 42 with position 3 gives "gmap-embed-42-3".
struct LinkProps {
  std::uint32_t message_id = 42;
  std::size_t position = 3;
  std::string address;
  MessageLinkKind kind;
  // Defaulted comparison covers all four fields, so it needs MessageLinkKind to be comparable too.
  bool operator==(const LinkProps&) const = default;
};

// Root component of most tests. The address is passed both as link text and as address, so a
// lookup by text or by href can use the same string.
veltra::Element Host(const LinkProps& p) {
  using namespace veltra::html;
  return div({veltra::html::id("host")}, link_embed(p.message_id, p.position, p.address, p.address, p.kind));
}

LinkProps classified(std::string address, std::size_t position = 3) {
  LinkProps p;
  p.position = position;
  // Must come before the move in the next statement, which leaves the parameter with no value to
  // rely on.
  p.kind = classify_message_link(address);
  p.address = std::move(address);
  return p;
}

class LinkEmbedTest : public ::testing::Test {
 protected:
  void SetUp() override { app_client_store::testing::start_fresh_account(); }
  void TearDown() override { app_client_store::testing::start_fresh_account(); }
};

// Labels in document order, so a comparison also checks the order of the buttons. Without a row
// the list is empty, and the caller's comparison fails instead of a null row being read.
std::vector<std::string> button_labels(const TestDom& dom) {
  std::vector<std::string> out;
  const auto row = dom.find_by_attribute("data-link-actions", "1");
  if (!row) return out;
  for (const veltra::DomNode* b : veltra::testing::element_children(dom.node(*row)))
    out.push_back(b->text_content());
  return out;
}

// Each case runs from address to kind to keyed node, then checks one attribute of the first
// matching element below it. The address ending in "a.PNG?x=1" must still give "url-img-3":
// neither the upper-case extension nor the query may stop it from being a picture.
TEST_F(LinkEmbedTest, EachKindDrawsItsKeyedNodeWithItsElement) {
  const std::string video_id = "dQw4w9WgXcQ";
  struct Case {
    std::string address;
    std::string key;
    std::string element;  // the media element, found by tag below the keyed node
    // Name of the attribute to compare, or the marker "height-style", which stands for the height
    // in the element's style.
    std::string attribute;
    std::string value;
  } cases[] = {
      {"https://media.test/a.gif", "url-img-3", "img", "src", "https://media.test/a.gif"},
      {"https://media.test/a.PNG?x=1", "url-img-3", "img", "alt", "https://media.test/a.PNG?x=1"},
      {"https://media.test/a.mp4", "url-video-3", "video", "preload", "none"},
      {"https://media.test/a.ogg", "url-audio-3", "audio", "src", "https://media.test/a.ogg"},
      {"https://" + cfg().embeds.video_service.short_link_hosts[0] + "/" + video_id, "url-yt-3", "img", "src",
       "https://" + cfg().embeds.video_service.thumbnail_host + "/vi/" + video_id + "/hqdefault.jpg"},
      {"https://" + cfg().maps.search_hosts[0] + "/maps?q=1.5,103.25", "url-gmap-3", "iframe", "id",
       "gmap-embed-42-3"},
      {"https://" + cfg().embeds.video_hosting_b.hosts[0] + "/channels/staff/123456789",
       "url-external-embed-3", "iframe", "height-style", "270px"},
      {"https://example.test/page", "url-link-3", "a", "href", "https://example.test/page"},
  };
  for (const Case& c : cases) {
    TestDom dom(Host, classified(c.address));
    const auto node = dom.find_by_key(c.key);
    // Stops the test here, because the search below dereferences the node.
    ASSERT_TRUE(node) << c.address << "\n" << dom.html();
    // The first element of the tag under the keyed node.
    std::function<const veltra::DomNode*(const veltra::DomNode&)> first = [&](const veltra::DomNode& n) {
      // Depth first in document order: a child is tested before its own descendants, and those
      // before its next sibling. For the plain link this finds the link line before the buttons
      // are reached.
      for (const veltra::DomNode* child : veltra::testing::element_children(n)) {
        if (child->tag() == c.element) return child;
        if (const veltra::DomNode* deeper = first(*child)) return deeper;
      }
      // The lambda declares no return type, so a bare nullptr would deduce a different type from
      // the other two returns and would not compile.
      return static_cast<const veltra::DomNode*>(nullptr);
    };
    const veltra::DomNode* media = first(dom.node(*node));
    ASSERT_NE(media, nullptr) << c.address << "\n" << dom.html();
    // The marker from the table is no real attribute, so this case reads the computed style entry
    // instead of calling attribute().
    if (c.attribute == "height-style") {
      EXPECT_EQ(dom.style(media->id(), "height"), c.value) << c.address;
    } else {
      // The pointer is checked first because the next line dereferences it.
      ASSERT_NE(media->attribute(c.attribute), nullptr) << c.address << " " << c.attribute;
      EXPECT_EQ(*media->attribute(c.attribute), c.value) << c.address;
    }
    // Frames never carry their own src: the page's lazy script sets it.
    if (c.element == "iframe") {
      EXPECT_EQ(media->attribute("src"), nullptr) << c.address;
      EXPECT_NE(media->attribute("data-src"), nullptr) << c.address;
    }
    // Every kind but the plain link has the link line first.
    const auto children = veltra::testing::element_children(dom.node(*node));
    ASSERT_FALSE(children.empty());
    // Holds for the plain link as well, whose first child is the link itself.
    EXPECT_EQ(children.front()->tag(), "a") << c.address;
    EXPECT_EQ(*children.front()->attribute("target"), "_blank");
    EXPECT_EQ(*children.front()->attribute("rel"), "noopener noreferrer");
    // A lower bound and not an equality, since the map case with coordinates has a fourth button.
    EXPECT_TRUE(button_labels(dom).size() >= 3) << c.address;
  }
}

// The kind is forced to Picture, so the check made while drawing is tested whatever the classifier
// would say. The third address does begin with https but contains a space, and must be turned down
// like the other schemes.
TEST_F(LinkEmbedTest, AddressesOfOtherSchemesDrawPlainText) {
  for (const char* address : {"javascript:alert(1)//.png", "data:text/html,x.png", "https://a.test/ x.png"}) {
    LinkProps p;
    p.address = address;
    p.kind = {LinkKind::Picture, {}};
    TestDom dom(Host, p);
    EXPECT_TRUE(dom.find_by_key("txt-3")) << address << dom.html();
    // The condition is true when the text is found, so EXPECT_FALSE demands that no image tag
    // appears anywhere in the output.
    EXPECT_FALSE(dom.html().find("<img") != std::string::npos) << dom.html();
    EXPECT_FALSE(dom.html().find("href") != std::string::npos) << dom.html();
  }
  // Here the link's own address is acceptable and only the player address is not, which shows that
  // the payload is checked separately from the link.
  LinkProps frame;
  frame.address = "https://a.test/x";
  frame.kind = {LinkKind::Player, "javascript:alert(1)"};
  TestDom dom(Host, frame);
  EXPECT_FALSE(dom.html().find("iframe") != std::string::npos) << dom.html();
}

// A maps link with coordinates is rebuilt from the numbers and not copied: "viewpoint=-33.80,151"
// must come out as "q=-33.8,151" for the first three buttons and as "viewpoint=-33.8,151" for
// street view.
TEST_F(LinkEmbedTest, ButtonRowsWithAndWithoutStreetView) {
  const std::string search = cfg().maps.search_hosts[0];
  struct Case {
    std::string address;
    std::vector<std::string> labels;
    // Address that the first three buttons must all open.
    std::string browser_target;
    // Address for the fourth button; empty where no such button is expected.
    std::string street_view;
  } cases[] = {
      {"https://example.test/page", {"Our Browser", "Browser", "Open With"}, "https://example.test/page", ""},
      {"https://" + search + "/maps?q=1.5,103.25",
       {"Our Browser", "Browser", "Open With", "Open Street View"},
       "https://" + maps_host() + "/maps?q=1.5,103.25",
       "https://" + maps_host() + "/maps/@?api=1&map_action=pano&viewpoint=1.5,103.25"},
      {"https://" + search + "/maps/@?api=1&map_action=pano&viewpoint=-33.80,151",
       {"Our Browser", "Browser", "Open With", "Open Street View"},
       "https://" + maps_host() + "/maps?q=-33.8,151",
       "https://" + maps_host() + "/maps/@?api=1&map_action=pano&viewpoint=-33.8,151"},
      // A maps place by name: no coordinates, the link itself.
      {"https://" + search + "/maps/place/Eiffel+Tower",
       {"Our Browser", "Browser", "Open With"},
       "https://" + search + "/maps/place/Eiffel+Tower",
       ""},
  };
  for (const Case& c : cases) {
    TestDom dom(Host, classified(c.address));
    EXPECT_EQ(button_labels(dom), c.labels) << c.address;
    for (const char* label : {"Our Browser", "Browser", "Open With"}) {
      // The three buttons evaluate the same script, so comparing only the last one would let a
      // dead second button pass on the first one's script. The count proves that each click added
      // exactly one.
      const std::size_t before = dom.document().scripts().size();
      dom.click(*dom.find_by_text(label));
      ASSERT_EQ(dom.document().scripts().size(), before + 1) << label;
      EXPECT_EQ(dom.document().last()->source(), *open_link_script(c.browser_target)) << c.address << label;
    }
    if (!c.street_view.empty()) {
      dom.click(*dom.find_by_text("Open Street View"));
      EXPECT_EQ(dom.document().last()->source(), *open_link_script(c.street_view));
    }
  }
}

// Uses position 5 in place of the default 3, so a frame id that ignored the position would not be
// found.
TEST_F(LinkEmbedTest, MapFramesAreKeyedByMessageAndPositionAndBackToPinReloadsTheEmbed) {
  const std::string link = "https://" + cfg().maps.search_hosts[0] + "/maps?q=1.5,103.25";
  const MessageLinkKind kind = classify_message_link(link);
  // The payload is used below as the frame's embed address, which makes sense only for the map
  // kind.
  ASSERT_EQ(kind.kind, LinkKind::Map);
  TestDom dom(Host, classified(link, 5));
  const auto frame = dom.find_by_id("gmap-embed-42-5");
  ASSERT_TRUE(frame);
  EXPECT_EQ(dom.attribute(*frame, "data-src"), kind.payload);
  EXPECT_EQ(dom.attribute(*frame, "title"), "Google Map");
  EXPECT_EQ(dom.style(*frame, "height"), "240px");
  dom.click(*dom.find_by_attribute("title", "Back to pin"));
  // The script must carry the same id and the same address as the drawn frame, or it would reload
  // nothing or another place.
  EXPECT_EQ(dom.document().last()->source(), back_to_pin_script("gmap-embed-42-5", kind.payload));
}

// The link address is the same in each case and the kind is set by hand, so the height can follow
// only from the embed address.
TEST_F(LinkEmbedTest, PlayerHeightsByService) {
  const config::EmbedServices& e = cfg().embeds;
  struct Case {
    std::string embed;
    std::string height;
  } cases[] = {
      {"https://" + e.short_video.embed_host + "/player/v1/7106594312292453675", "560px"},
      {"https://" + e.music_streaming.embed_host + "/embed/track/4uLU6hMCjMI75M1A2tKUQC", "152px"},
      {"https://" + e.video_hosting_b.embed_host + "/video/x7tgad0", "270px"},
  };
  for (const Case& c : cases) {
    LinkProps p;
    p.address = "https://a.test/x";
    p.kind = {LinkKind::Player, c.embed};
    TestDom dom(Host, p);
    const auto frame = dom.find_by_attribute("title", "Embedded media");
    ASSERT_TRUE(frame) << dom.html();
    EXPECT_EQ(dom.style(*frame, "height"), c.height) << c.embed;
    EXPECT_EQ(dom.attribute(*frame, "data-src"), c.embed);
  }
}

// One plain link and one picture, because both draw a link line. The listener's flag is read
// directly and no click is sent.
TEST_F(LinkEmbedTest, LinkLineAndPlainLinkStopTheClickThere) {
  for (const char* address : {"https://example.test/page", "https://media.test/a.png"}) {
    TestDom dom(Host, classified(address));
    const auto anchor = dom.find_by_attribute("href", address);
    ASSERT_TRUE(anchor);
    const veltra::DomListener* click = dom.node(*anchor).listener("click");
    ASSERT_NE(click, nullptr);
    EXPECT_TRUE(click->stop_propagation) << address;
    // Drawing alone must evaluate no script; opening is left to the buttons and to the link's own
    // target.
    EXPECT_TRUE(dom.document().scripts().empty());
  }
}

// The four addresses carry a single quote, a double quote, a closing script tag and the line
// separator U+2028 (bytes E2 80 A8). Each must survive inside a JSON string without ending it.
TEST_F(LinkEmbedTest, OpenScriptsQuoteEveryValue) {
  for (const std::string& hostile :
       {std::string("https://a.test/'+alert(1)+'"), std::string("https://a.test/\"x"),
        std::string("https://a.test/</script><script>x"), std::string("https://a.test/\xE2\x80\xA8y")}) {
    const auto script = open_link_script(hostile);
    ASSERT_TRUE(script) << hostile;
    const nlohmann::json quoted = hostile;
    // The address appears only as a JSON string, read back whole.
    const std::string body = script->substr(std::string("try { window.open(").size());
    // Cuts at the first ", '_blank'", which none of the test addresses contains, so the piece
    // before it is the whole literal.
    const std::string literal = body.substr(0, body.find(", '_blank'"));
    EXPECT_EQ(nlohmann::json::parse(literal).get<std::string>(), hostile);
    // A closing tag would end an inline script element even from within a string, so it may not
    // appear in raw form.
    EXPECT_EQ(script->find("</script"), std::string::npos) << *script;
    EXPECT_EQ(script->find("\xE2\x80\xA8"), std::string::npos) << *script;

    // The id holds a single quote, which needs no escape between double quotes and so must appear
    // unchanged.
    const std::string pin = back_to_pin_script("gmap-embed-1-'2", hostile);
    EXPECT_THAT(pin, HasSubstr("getElementById(\"gmap-embed-1-'2\")"));
    EXPECT_EQ(pin.find("</script"), std::string::npos);
    EXPECT_EQ(pin.find("\xE2\x80\xA8"), std::string::npos);
  }
  // The byte FF never occurs in UTF-8. Opening then yields no script at all, while back to pin
  // still yields one with an empty literal.
  EXPECT_FALSE(open_link_script("https://a.test/\xFF"));
  EXPECT_EQ(back_to_pin_script("f", "\xFF"), "var f=document.getElementById(\"f\"); if(f){ f.src=\"\"; }");
}

// Follows the address through the drawn button to the evaluated script, where the test above calls
// the builders directly.
TEST_F(LinkEmbedTest, ButtonScriptsOfAHostileLinkCarryItQuoted) {
  const std::string hostile = "https://a.test/x'y\"z</script>\xE2\x80\xA8";
  LinkProps p;
  p.address = hostile;
  p.kind = {LinkKind::PlainLink, {}};
  TestDom dom(Host, p);
  EXPECT_EQ(dom.attribute(*dom.find_by_key("url-link-3"), "style"), "display: inline;");
  dom.click(*dom.find_by_text("Browser"));
  const std::string& source = dom.document().last()->source();
  EXPECT_EQ(source, *open_link_script(hostile));
  EXPECT_THAT(source, HasSubstr("window.open(\"https://a.test/x'y\\\"z\\u003c/script>\\u2028\", '_blank'"));
}

TEST_F(LinkEmbedTest, VideoEmbedThreeStates) {
  const config::VideoService& v = cfg().embeds.video_service;
  {
    // Three spaces are not an empty string, so this case needs the trim before the emptiness test.
    TestDom dom(YouTubeEmbed, YouTubeEmbedProps{"   "});
    EXPECT_EQ(dom.text(*dom.find_by_attribute("data-yt-invalid", "1")), "Invalid YouTube link.");
    EXPECT_FALSE(dom.find_by_attribute("data-yt-thumbnail", "1"));
  }
  TestDom dom(YouTubeEmbed, YouTubeEmbedProps{"dQw4w9WgXcQ"});
  const auto thumbnail = dom.find_by_attribute("data-yt-thumbnail", "1");
  ASSERT_TRUE(thumbnail);
  EXPECT_EQ(dom.style(*thumbnail, "cursor"), "pointer");
  EXPECT_EQ(dom.style(*thumbnail, "aspect-ratio"), "16 / 9");
  EXPECT_EQ(dom.attribute(*dom.find_by_attribute("alt", "YouTube video"), "src"),
            "https://" + v.thumbnail_host + "/vi/dQw4w9WgXcQ/hqdefault.jpg");
  // The click flips the component's signal; the lookups after it see the newly rendered player.
  dom.click(*thumbnail);
  EXPECT_FALSE(dom.find_by_attribute("data-yt-thumbnail", "1"));
  const auto player = dom.find_by_attribute("data-yt-player", "1");
  ASSERT_TRUE(player);
  // The pointer cursor belongs to the thumbnail state only, as the player box has no click handler
  // of its own.
  EXPECT_FALSE(dom.style(*player, "cursor"));
  const auto frame = dom.find_by_attribute("title", "YouTube video");
  ASSERT_TRUE(frame);
  EXPECT_EQ(dom.node(*frame).tag(), "iframe");
  EXPECT_EQ(dom.attribute(*frame, "data-src"), "https://" + v.embed_host + "/embed/dQw4w9WgXcQ?autoplay=1");
  EXPECT_EQ(dom.attribute(*frame, "data-autoplay-once"), "true");
  // The address may stand only in data-src, which the lazy script reads.
  EXPECT_FALSE(dom.attribute(*frame, "src"));
}

}  // namespace
}  // namespace tavik::link_embeds
