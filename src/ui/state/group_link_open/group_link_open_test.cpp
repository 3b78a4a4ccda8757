#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "client_store/store_map.h"
#include "client_store/typed_access.h"
#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"
#include "src/ui/local_store/proto/value_records.pb.h"
#include "src/ui/state/group_link_open/pending_group_link.h"
#include "veltra/testing/fake_document.h"
#include "veltra/vdom/document.h"

namespace tavik::group_link_open {
namespace {

using nlohmann::json;

using PendingLink = api::StandInTest;

// Clearing with another slug must leave the stored one, as when a newer link arrives while an
// older join is still running; clearing with the same slug removes it.
TEST_F(PendingLink, APendingGroupLinkIsClearedOnlyWhileItIsTheSame) {
  store::StringValue slug;
  slug.set_value("newer12345");
  app_client_store::set_value(kPendingGroupLinkSlugKey, slug);
  clear_pending_group_link_slug("older12345");
  EXPECT_TRUE(app_client_store::get_value<store::StringValue>(kPendingGroupLinkSlugKey));
  clear_pending_group_link_slug("newer12345");
  EXPECT_FALSE(app_client_store::get_value<store::StringValue>(kPendingGroupLinkSlugKey));
}

class GroupLinkJoin : public PendingLink {
 protected:
  static constexpr const char* kCode = "abcdefghjk";
  void SetUp() override {
    PendingLink::SetUp();
    store::StringValue pending;
    pending.set_value(kCode);
    app_client_store::set_value(kPendingGroupLinkSlugKey, pending);
    stand_in().put_state("groups/grp1", {{"group_id", "grp1"},
                                         {"name", "Walkers"},
                                         {"url_slug", kCode},
                                         {"searchable", false},
                                         {"group_link_enabled", true}});
  }
  static bool pending() {
    return app_client_store::get_value<store::StringValue>(kPendingGroupLinkSlugKey).has_value();
  }
  // Joins the sources of all scripts so far, so a search finds a toast wherever it was shown in
  // the test.
  std::string toasts() const {
    std::string all;
    for (const auto& script : page_.scripts()) all += script->source();
    return all;
  }
  chat_open::ScreenSignal screen() const { return chat_open::ScreenSignal(cell_.ref()); }

  veltra::detail::OwnedCell<app::AppScreen> cell_{app::AppScreen{}};
  // Declared before installed_, which is built from it; members are destroyed in reverse order, so
  // the installation ends while the page still exists.
  veltra::testing::FakeDocument page_;
  veltra::DocumentInstallation installed_{page_};
};

TEST_F(GroupLinkJoin, AJoinedGroupOpensAndDropsThePendingLink) {
  run(join_group_link_task(kCode, screen()));
  EXPECT_EQ(screen().peek(), (app::AppScreen{app::screens::ChannelSelect{"grp1", "Walkers", false, false}}));
  EXPECT_FALSE(pending());
  // Exactly one request shows that the join was neither repeated nor skipped.
  EXPECT_EQ(stand_in().requests("chat_api", "/v1/group-links/abcdefghjk/join").size(), 1u);
}

TEST_F(GroupLinkJoin, ARefusalDropsTheLinkAndAFailureKeepsIt) {
  // The table pins down which replies count as a refusal. The same group_link_not_found body drops
  // the link with status 404 but keeps it with 400, so the error name alone does not decide. A
  // refusal with a blank message, as in the 410 case, falls back to the general text.
  struct Case {
    json fault;
    bool kept;
    const char* toast;
  } cases[] = {
      {{{"status", 403}, {"body", R"({"error":"group_rejoin_cooldown","message":"Wait a day."})"}},
       false,
       "Wait a day."},
      {{{"status", 410}, {"body", R"({"error":"group_link_disabled","message":"  "})"}},
       false,
       "This group link can’t be joined."},
      {{{"status", 404}, {"body", R"({"error":"group_link_not_found","message":"Gone."})"}}, false, "Gone."},
      {{{"status", 400}, {"body", R"({"error":"group_link_not_found","message":"Gone."})"}},
       true,
       "Couldn’t open this group link. Try again when connected."},
      {{{"status", 503}}, true, "Couldn’t open this group link. Try again when connected."},
      // A reply for another link is no join.
      {{{"body", R"({"group":{"group_id":"g2","name":"X","url_slug":"zzzzzzzzzz","searchable":false,)"
                 R"("group_link_enabled":true}})"}},
       true,
       "Couldn’t open this group link. Try again when connected."},
      // A member nested 400,000 deep (the control channel takes 1 MB) is a malformed reply, not the end of
      // the program.
      {{{"body", R"({"group":)" + std::string(400'000, '[') + std::string(400'000, ']') + "}"}},
       true,
       "Couldn’t open this group link. Try again when connected."},
  };
  for (const Case& c : cases) {
    // Stored again for each case, since a refusal before it has removed the link.
    store::StringValue again;
    again.set_value(kCode);
    app_client_store::set_value(kPendingGroupLinkSlugKey, again);
    json fault = c.fault;
    fault["path"] = "/v1/group-links/abcdefghjk/join";
    fault["count"] = 1;
    stand_in().add_fault(fault);
    // Scripts pile up over the cases, so each case checks that exactly one was added and reads
    // only the last.
    const std::size_t before = page_.scripts().size();
    run(join_group_link_task(kCode, screen()));
    EXPECT_EQ(pending(), c.kept) << c.fault.dump();
    ASSERT_EQ(page_.scripts().size(), before + 1) << c.fault.dump();
    // dump() gives the text as a quoted JSON string, so the match covers the whole toast and not
    // just a part of a longer one.
    EXPECT_NE(page_.scripts().back()->source().find(json(c.toast).dump()), std::string::npos)
        << c.fault.dump();
    // In no case may the screen leave its initial value, since only a successful join opens a
    // chat.
    EXPECT_EQ(screen().peek(), app::AppScreen{}) << c.fault.dump();
  }
}

// "ABC" is refused by its form, before anything is sent. The stored link is kCode, so it has to
// survive the refusal of this other code.
TEST_F(GroupLinkJoin, AnInvalidCodeIsRefusedWithoutARequest) {
  run(join_group_link_task("ABC", screen()));
  EXPECT_TRUE(stand_in().requests("chat_api", "/v1/group-links/ABC/join").empty());
  EXPECT_NE(toasts().find("Enter a valid 10-character group link."), std::string::npos);
  EXPECT_TRUE(pending()) << "another code is pending";
}

}  // namespace
}  // namespace tavik::group_link_open
