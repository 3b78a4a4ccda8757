/*
 * Pins the catalogue as a whole: the order of the labels, the key of each one, the way back from
 * key to label, and a description for every row. The expected pairs are written out again here, so
 * a change to the table has to be made in both places. Near misses then check that matching is
 * exact.
 */
#include "src/ui/state/roles_powers/power_catalogue.h"

#include <gtest/gtest.h>

namespace tavik::roles_powers {
namespace {

TEST(PowerCatalogue, LabelsAndKeysPairBothWays) {
  struct Case {
    const char* label;
    std::optional<std::string> key;
  } cases[] = {
      {"Group owner", std::nullopt},
      {"Kick members", "kick"},
      {"Ban members", "ban"},
      {"Mute members", "mute"},
      {"Delete messages", "delete_messages"},
      {"Pin messages", "pin"},
      {"Manage channels", "manage_channels"},
      {"Manage roles", "manage_roles"},
      {"Edit role", "grant_roles"},
      {"Name color", "name_color"},
      {"Manage powers", "manage_powers"},
      {"Edit group info", "manage_group"},
      {"Edit welcome lobby", "edit_welcome_lobby"},
      {"Invite members", "invite"},
  };
  const std::vector<std::string> labels = power_catalogue();
  // Asserted, not just expected, because the loop indexes cases by the position in labels.
  ASSERT_EQ(labels.size(), std::size(cases));
  for (std::size_t i = 0; i < labels.size(); ++i) {
    EXPECT_EQ(labels[i], cases[i].label) << "catalogue order";
    EXPECT_EQ(power_key_for_label(cases[i].label), cases[i].key) << cases[i].label;
    // The owner row has no key, so it has no way back to check.
    if (cases[i].key) EXPECT_EQ(power_label_for_key(*cases[i].key), cases[i].label);
    EXPECT_FALSE(power_description(cases[i].label).empty()) << cases[i].label;
  }
  EXPECT_EQ(power_label_for_key("manage_channel_access"), "Manage channels");
  EXPECT_EQ(power_key_for_label("Manage channels"), "manage_channels");
  // A trailing space, a capital letter, an empty key and an unknown one all have to miss.
  for (const char* other : {"kick ", "Kick", "", "launch_rockets"})
    EXPECT_EQ(power_label_for_key(other), std::nullopt);
  for (const char* other : {"kick members", " Kick members", "kick"}) {
    EXPECT_EQ(power_key_for_label(other), std::nullopt) << other;
    EXPECT_EQ(power_description(other), "") << other;
  }
}

}  // namespace
}  // namespace tavik::roles_powers
