#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "config/testing/fake_config.h"
#include "src/ui/state/match_helpers/map_coordinates.h"
#include "src/ui/state/match_helpers/phone_digits_match.h"

namespace tavik::match_helpers {
namespace {

TEST(PhoneDigitsMatch, OnlyTheWholeNumberMatches) {
  struct Case {
    const char* query;
    const char* candidate;
    bool match;
  } cases[] = {
      {"", "", false},  // an empty query matches nobody, not even a contact without a number
      {"", "+65 9123 4567", false},
      {"6591234567", "+65 9123-4567", true},
      {"6591234567", "(+65) 9123 4567", true},
      {"6591234567", "6591234567", true},
      {"6591234567", "91234567", false},           // lacks the country-code digits
      {"6591234567", "65912345678", false},        // one digit more
      {"6591234567", "659123456", false},          // one digit less
      {"123", "\xd9\xa1\xd9\xa2\xd9\xa3", false},  // Arabic-Indic digits are not digits here
      {"123", "1a2b3c", true},
  };
  for (const Case& c : cases) {
    const auto matches = matches_phone_digits(c.query);
    EXPECT_EQ(matches(c.candidate), c.match) << "'" << c.query << "' vs '" << c.candidate << "'";
  }
}

TEST(PhoneDigitsMatch, ThePredicateKeepsItsOwnCopyOfTheQuery) {
  std::string query = "555";
  const auto matches = matches_phone_digits(query);
  query = "666";
  EXPECT_TRUE(matches("5-5-5"));
  EXPECT_FALSE(matches("666"));
}

TEST(MapCoordinates, LinksAndTheirCoordinates) {
  const config::MapsService& maps = config::testing::fake_app_config().maps;
  ASSERT_EQ(maps.search_hosts.front(), "search.test");
  using C = std::optional<MapCoordinates>;
  struct Case {
    const char* link;
    C expected;
  } cases[] = {
      {"https://www.search.test/maps?q=1.3521,103.8198&z=15", MapCoordinates{1.3521, 103.8198}},
      {"https://www.search.test/maps?q=1.3521,103.8198#here", MapCoordinates{1.3521, 103.8198}},
      {"search.test/maps?q=-33.5,151", MapCoordinates{-33.5, 151}},
      {"https://www.search.test/maps/@?api=1&map_action=pano&viewpoint=48.8584,2.2945&heading=90",
       MapCoordinates{48.8584, 2.2945}},
      {"https://www.search.test/maps/@?api=1&viewpoint=48.8584,2.2945", std::nullopt},  // no pano
      {"https://www.search.test/maps?q=Eiffel+Tower", std::nullopt},                    // a place name
      {"https://www.search.test/maps?q=1.5, 2.5", std::nullopt},   // blank after the comma
      {"https://www.search.test/maps?q=1.5%2C2.5", std::nullopt},  // an encoded comma
      {"https://www.search.test/maps?q=+1.5,2.5", MapCoordinates{1.5, 2.5}},
      {"https://www.search.test/maps?q=1.5,2.5,3.5", std::nullopt},  // a second comma
      {"https://www.search.test/maps?q=91,0", std::nullopt},
      {"https://www.search.test/maps?q=90,180", MapCoordinates{90, 180}},
      {"https://www.search.test/maps?q=-90,-180", MapCoordinates{-90, -180}},
      {"https://www.search.test/maps?q=0,180.0001", std::nullopt},
      {"https://www.search.test/maps?q=inf,0", std::nullopt},
      {"https://www.search.test/maps?q=nan,0", std::nullopt},
      {"https://www.search.test/maps?q=1e1,2E-1", MapCoordinates{10, 0.2}},
      {"https://www.search.test/maps?q=1e999,0", std::nullopt},
      // The search form is found but gives nothing: the panorama form is not tried.
      {"https://www.search.test/maps?q=here&map_action=pano&viewpoint=1,2", std::nullopt},
      {"https://www.search.test/maps?q=", std::nullopt},
      {"https://elsewhere.test/maps?q=1,2", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(parse_map_coordinates(c.link, maps), c.expected) << c.link;
}

TEST(MapCoordinates, WithoutASearchHostOnlyThePanoramaFormIsRead) {
  config::MapsService maps;
  EXPECT_EQ(parse_map_coordinates("x/maps?q=1,2", maps), std::nullopt);
  EXPECT_EQ(parse_map_coordinates("?map_action=pano&viewpoint=1,2", maps), (MapCoordinates{1, 2}));
}

}  // namespace
}  // namespace tavik::match_helpers
