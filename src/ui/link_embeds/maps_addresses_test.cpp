/*
 * Compares maps addresses and web address checks with literal results, then follows a location
 * share through the PIN gate to its send callback. The share tests set signals that belong to the
 * gate and not to the test, so their fixture starts a fresh account before and after each one.
 */
#include "src/ui/link_embeds/maps_addresses.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client_store/testing/fresh_account.h"
#include "config/testing/fake_config.h"
#include "src/ui/link_embeds/location_share.h"
#include "src/ui/pin_gate/pin_gate.h"

namespace tavik::link_embeds {
namespace {

const config::MapsService& maps() { return config::testing::fake_app_config().maps; }

TEST(MapsAddresses, FixedFormsCarrySixDecimalsAndButtonFormsTheShortest) {
  EXPECT_EQ(maps_place_page(maps(), 1.5, 103.25), "https://www.search.test/maps?q=1.500000,103.250000");
  EXPECT_EQ(maps_place_embed(maps(), -33.8, 151),
            "https://www.search.test/maps/embed/v1/place?key=FakeMapsKey0123456789abcdefghijklmnopqr"
            "&q=-33.800000,151.000000&zoom=15");
  EXPECT_EQ(maps_streetview_page(maps(), 1.5, 103.25),
            "https://www.search.test/maps/@?api=1&map_action=pano&viewpoint=1.500000,103.250000");
  EXPECT_EQ(maps_place_page_shortest(maps(), 1.5, 103), "https://www.search.test/maps?q=1.5,103");
  EXPECT_EQ(maps_streetview_page_shortest(maps(), -0.25, 0.1),
            "https://www.search.test/maps/@?api=1&map_action=pano&viewpoint=-0.25,0.1");
  // Scientific form would give "1e-07" here; the fixed format asked of to_chars rules that out.
  EXPECT_EQ(shortest_decimal(0.0000001), "0.0000001");
  // Sixteen digits are the fewest that read back as this double.
  EXPECT_EQ(shortest_decimal(1.0 / 3.0), "0.3333333333333333");
}

TEST(MapsAddresses, OnlyPlainHttpAddressesAreWebAddresses) {
  // Quotes, angle brackets and bytes from 0x80 up all pass, so a text that counts as a web address
  // can still hold markup characters.
  for (const char* ok :
       {"https://a.test/x.png", "HTTP://a.test", "https://a.test/\xE2\x80\xA8", "https://a.test/'\"<>"}) {
    EXPECT_TRUE(is_web_address(ok)) << ok;
  }
  for (const char* bad :
       {"javascript:alert(1)", "data:image/png;base64,AA", "ftp://a.test", "blob:https://a.test/x",
        "https://a.test/\tx", "https://a.test/ x", "//a.test/x", "https://a.test/\x01"}) {
    EXPECT_FALSE(is_web_address(bad)) << bad;
  }
}

class LocationShareTest : public ::testing::Test {
 protected:
  void SetUp() override { app_client_store::testing::start_fresh_account(); }
  void TearDown() override { app_client_store::testing::start_fresh_account(); }
};

TEST_F(LocationShareTest, BodyAndQuestionByKind) {
  const LocationShare place = location_share(maps(), false, 1.5, 103.25);
  EXPECT_EQ(place.body, "https://www.search.test/maps?q=1.500000,103.250000");
  EXPECT_EQ(place.question, "Send this location?");
  const LocationShare street = location_share(maps(), true, 1.5, 103.25);
  EXPECT_EQ(street.body,
            "https://www.search.test/maps/@?api=1&map_action=pano&viewpoint=1.500000,103.250000");
  EXPECT_EQ(street.question, "Send this Street View?");
}

TEST_F(LocationShareTest, SendsAtOnceUnlessTheSwitchIsOnAndAPinIsSet) {
  std::vector<std::string> sent;
  const auto send = [&](std::string body) { sent.push_back(std::move(body)); };
  confirm_send_location(false, 1.5, 103.25, send);
  // ASSERT ends the test here on a mismatch, because the next line reads sent[0].
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_TRUE(sent[0].ends_with("/maps?q=1.500000,103.250000")) << sent[0];
  EXPECT_FALSE(pin_gate::PENDING_PIN_PROMPT.peek());

  // A switch without a PIN gates nothing.
  pin_gate::OCD_GATE_SIGNALS.send_location.set(true);
  confirm_send_location(true, 1.5, 103.25, send);
  EXPECT_EQ(sent.size(), 2u);

  // With the switch already on, setting the hash completes the second of the two conditions. No
  // PIN is entered in this test; it runs the prompt's action itself.
  pin_gate::OCD_PIN_HASH.set(std::string("hash"));
  confirm_send_location(true, 2, 3, send);
  // Still 2: the third share waits in the prompt.
  EXPECT_EQ(sent.size(), 2u);
  const auto prompt = pin_gate::PENDING_PIN_PROMPT.peek();
  ASSERT_TRUE(prompt);
  EXPECT_EQ(prompt->title, "Send this Street View?");
  EXPECT_EQ(prompt->confirm_label, "Send");
  // Runs the stored callback, which sends the body built for the point 2, 3 before the wait began.
  prompt->action.run_once();
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_TRUE(sent[2].ends_with("viewpoint=2.000000,3.000000")) << sent[2];
}

}  // namespace
}  // namespace tavik::link_embeds
