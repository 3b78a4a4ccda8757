#include "src/ui/chat_view/conversation/testing/chat_fixtures.h"

#include <chrono>
#include <utility>

#include "client_store/testing/fresh_account.h"
#include "src/ui/chat_list/channel_service/member_roles_reconcile.h"
#include "src/ui/groups_api/group_lists.h"
#include "src/ui/groups_api/server_group_ids.h"
#include "src/ui/local_store/testing/sign_in.h"
#include "src/ui/state/group_members/role_state.h"
#include "src/ui/state/ui_flags/ui_flags.h"
#include "veltra/spawn.h"
#include "veltra/testing/run.h"

namespace tavik::chat_view::testing {

// A time-out is recorded as a non-fatal failure, so the test body runs on after it, with `done`
// still false.
void wait_for(const std::function<bool()>& done) {
  EXPECT_TRUE(veltra::testing::run_until(done, std::chrono::seconds(10)));
}

bool script_shown(veltra::testing::TestDom& dom, std::string_view text) {
  for (const auto& script : dom.document().scripts())
    if (script->source().find(text) != std::string::npos) return true;
  return false;
}

// The dumped JSON keeps its surrounding quotes and its escapes, so the text has to be the whole
// string: looking for Sent finds "Sent" but not "Sent again".
bool toasted(veltra::testing::TestDom& dom, std::string_view text) {
  return script_shown(dom, nlohmann::json(std::string(text)).dump());
}

std::optional<veltra::ElementId> find_test_id(veltra::testing::TestDom& dom, std::string_view test_id) {
  return dom.find_by_attribute("data-app-test", test_id);
}

void tap_menu_entry(veltra::testing::TestDom& dom, const veltra::Signal<std::int32_t>& menu_target,
                    std::int32_t target, std::string_view entry) {
  menu_target.set(target);
  // The menu has to be in the page before it can be looked up. Both lookups below are dereferenced
  // directly, so `target` must open a menu that holds `entry`.
  dom.settle();
  dom.fire(*find_test_id(dom, "message-menu"), "pointerdown", veltra::PointerData{});
  dom.click(*dom.find_by_attribute("data-menu-entry", entry));
  dom.settle();
}

void click_info_tab(veltra::testing::TestDom& dom, std::string_view label) {
  for (auto id : dom.find_all_by_attribute("data-app-test", "info-tab"))
    if (dom.attribute(id, "data-tab") == label) {
      dom.click(id);
      return;
    }
  ADD_FAILURE() << label;
}

wire::ChatMessage menu_message(std::uint32_t id, std::string text, bool own, std::uint64_t server_id,
                               std::string peer) {
  wire::ChatMessage m;
  m.set_id(id);
  m.set_text(std::move(text));
  m.set_is_outgoing(own);
  if (!own) m.set_sender_id(std::move(peer));
  // An id of 0 leaves the field unset instead of storing 0, so has_server_message_id() stays
  // false.
  if (server_id) m.set_server_message_id(server_id);
  return m;
}

// Each set replaces the signal's whole value, so `group` becomes the only server group and, for an
// owner, the only group with a known owner. With `owner` false the ownership signal keeps what it
// held.
void make_postable_member(const std::string& group, const std::string& account, bool owner) {
  groups_api::SERVER_GROUP_IDS.set({group});
  group_members::set_member_roles_local(group, account, {"Agreed"});
  (*channel_service::MEMBER_ROLES_STALE)[group] = false;
  if (owner) group_members::GROUP_OWNER_ID.set({{group, account}});
}

void SignedInTest::SetUp() {
  app_client_store::testing::start_fresh_account();
  local_store::testing::sign_in_as("tavikaccountid7", "token");
}

void SignedInTest::TearDown() {
  // Requests the page started (member and profile fetches) may still wait on
  // the service; none may run on into the next test.
  veltra::end_all_tasks();
  // Comes after the tasks have ended, so that none of them can write into the fresh account.
  app_client_store::testing::start_fresh_account();
}

wire::ChatMessage SignedInTest::message(std::uint32_t id, std::string text, bool outgoing,
                                        std::string sender) {
  wire::ChatMessage m;
  m.set_id(id);
  m.set_text(std::move(text));
  m.set_time("09:15");
  m.set_is_outgoing(outgoing);
  if (!outgoing) m.set_sender_id(std::move(sender));
  return m;
}

group_members::GroupMember SignedInTest::member(std::string account, std::string username, std::string name,
                                                bool archived) {
  group_members::GroupMember m;
  m.tavikaccountid = std::move(account);
  m.username = std::move(username);
  m.display_name = std::move(name);
  m.archived = archived;
  return m;
}

wire::ChatMessage GroupOwnerTest::report_message(std::string text, std::int64_t server_id,
                                                 std::string sender) {
  wire::ChatMessage m;
  m.set_id(3);
  m.set_text(std::move(text));
  m.set_sender_id(std::move(sender));
  m.set_sent_at_ts(1000);
  if (server_id) m.set_server_message_id(server_id);
  return m;
}

std::size_t GroupOwnerTest::reports() { return stand_in().requests("accounts", kReportsPath).size(); }

std::optional<std::string> GroupOwnerTest::report_refusal() {
  // With no result the answer is nullopt and nothing is checked; a result must also carry the
  // failure title, so one of another kind fails the test here.
  const auto shown = ui_flags::REPORT_RESULT.peek();
  if (!shown) return std::nullopt;
  EXPECT_EQ(shown->title, "Couldn\u2019t submit report");
  return shown->body;
}

void GroupOwnerTest::SetUp() {
  api::ModerationTest::SetUp();
  sign_in(kJwt);
  // The group is described twice, to the service here and to the client through the signals below.
  // Its id, name and owner have to agree, or the two sides would hold different groups.
  stand_in().put_state(std::string("groups/") + kGroup, {{"group_id", kGroup},
                                                         {"name", "Actions"},
                                                         {"searchable", false},
                                                         {"group_link_enabled", false},
                                                         {"tavikaccountid", kOwn}});
  stand_in().put_state(std::string("my-groups/") + kOwn, {{"groups", {kGroup}}});
  wire::UserGroupRecord row;
  row.set_id(kGroup);
  row.set_name("Actions");
  groups_api::USER_GROUPS.set({row});
  group_members::GROUP_OWNER_ID.set({{kGroup, kOwn}});
}

void GroupMemberActionsTest::SetUp() {
  api::StandInTest::SetUp();
  stand_in().put_state("saved", {{"saved", nlohmann::json::array()}});
  stand_in().put_state(std::string("history/") + kGroup, {{"rows", nlohmann::json::array()}});
}

void GroupMemberActionsTest::own_group() { make_postable_member(kGroup, kOwn, true); }

wire::ChatMessage GroupMemberActionsTest::message(std::uint32_t id, std::string text,
                                                  std::int64_t server_id) {
  wire::ChatMessage m;
  m.set_id(id);
  m.set_text(std::move(text));
  m.set_sender_id(kMember);
  m.set_sender_name("Lee");
  // Send times rise with the local id (id 5 gives 1005), so sorting by either gives the same
  // order.
  m.set_sent_at_ts(1000 + id);
  if (server_id) m.set_server_message_id(server_id);
  return m;
}

nlohmann::json GroupMemberActionsTest::requests(std::string_view path) {
  return stand_in().requests("chat_api", path);
}

}  // namespace tavik::chat_view::testing
