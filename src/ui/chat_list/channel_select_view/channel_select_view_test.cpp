#include "src/ui/chat_list/channel_select_view/channel_select_view.h"

#include <gtest/gtest.h>

#include "src/ui/app/group_members/group_members.h"
#include "src/ui/chat_list/channel_select_view/channel_actions.h"
#include "src/ui/chat_list/channel_select_view/channel_layout.h"
#include "src/ui/chat_list/group_channels_cache/group_channels_cache.h"
#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"
#include "src/ui/groups_api/my_groups.h"
#include "veltra/testing/run.h"
#include "veltra/testing/test_dom.h"

namespace tavik::channel_select_view {
namespace {

using veltra::testing::TestDom;

constexpr const char* kOwn = "tavikaccountid7";

class ChannelSelect : public api::StandInTest {
 protected:
  void SetUp() override {
    api::StandInTest::SetUp();
    stand_in().put_state(std::string("demo-account/") + kOwn, nlohmann::json::object());
  }

  struct Selected {
    std::vector<std::string> channels;
    std::vector<std::string> groups;
  };

  std::unique_ptr<TestDom> mount(const std::string& group) {
    ChannelSelectViewProps p;
    p.group_id = group;
    p.group_name = "Garden Club";
    Selected* s = &selected_;
    p.on_select_channel = [s](std::string id) { s->channels.push_back(id); };
    p.on_select_group = [s](std::string id, std::string) { s->groups.push_back(id); };
    return std::make_unique<TestDom>(ChannelSelectView, p);
  }

  static std::vector<std::string> rows(TestDom& dom) {
    std::vector<std::string> names;
    for (auto row : dom.find_all_by_attribute("class", "channel-row"))
      names.push_back(*dom.attribute(row, "data-channel"));
    for (auto row : dom.find_all_by_attribute("class", "channel-row channel-row-edit"))
      names.push_back(*dom.attribute(row, "data-channel"));
    return names;
  }

  static bool settle_until(TestDom& dom, const std::function<bool()>& done) {
    return veltra::testing::run_until([&] {
      dom.settle();
      return done();
    });
  }

  Selected selected_;
};

TEST_F(ChannelSelect, AGroupShowsTheLobbyAndTheServicesChannelsOnceItsRolesArrive) {
  auto dom = mount("grp-garden");
  EXPECT_EQ(rows(*dom), std::vector<std::string>{"welcome-lobby"}) << "no Agreed role yet";
  const std::vector<std::string> all{"welcome-lobby", "general", "seed-swap", "random"};
  ASSERT_TRUE(settle_until(*dom, [&] { return rows(*dom) == all; }))
      << ::testing::PrintToString(rows(*dom)) << " cache "
      << chat_list::GROUP_CHANNELS_CACHE.peek().DebugString() << " roles "
      << ::testing::PrintToString(group_members::MEMBER_ROLES.peek());
  EXPECT_EQ(ChannelLayout(chat_list::load_added_channels("grp-garden")).at("Channels"),
            (std::vector<std::string>{"welcome-lobby", "general", "seed-swap", "random"}))
      << "reconciled with the service";
}

}  // namespace
}  // namespace tavik::channel_select_view
