#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "config/app_config.h"
#include "testing/stand_in/harness/stand_in.h"

namespace tavik::testing {
namespace {

// The Python side writes the configuration that the program's parser reads.
TEST(StandInConfig, TheWrittenConfigurationLoadsAndNamesTheStandIn) {
  StandIn stand_in;
  std::ifstream file(stand_in.config_file());
  std::ostringstream text;
  text << file.rdbuf();
  auto config = config::parse_app_config(text.str());
  // Has to be an ASSERT: the checks below dereference `config`.
  ASSERT_TRUE(config) << config.error();
  const config::ServiceHosts expected = stand_in.service_hosts();
  EXPECT_EQ(config->services.chat_api, expected.chat_api);
  EXPECT_EQ(config->services.accounts, expected.accounts);
  EXPECT_EQ(config->services.media, expected.media);
  EXPECT_EQ(config->services.test_ca_file, stand_in.ca_file());
}

}  // namespace
}  // namespace tavik::testing
