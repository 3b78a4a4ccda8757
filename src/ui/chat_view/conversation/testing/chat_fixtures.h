#pragma once
// Tests only: the accounts and groups the chat view's tests start from, for
// the tests of the view and of each of its areas alike, and what those tests
// ask of a mounted page (a toast shown, a test id found, an entry of the
// message menu tapped). Each fixture resets the account as its test starts and
// ends; the test keeps its own probe and resets its handles in its TearDown.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "src/ui/chat_messages_api/moderation/testing/moderation_fixture.h"
#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"
#include "src/ui/state/group_members/group_members.h"
#include "veltra/testing/test_dom.h"
#include "veltra/vdom/signal.h"
#include "wire/proto/chat_messages.pb.h"

namespace tavik::chat_view::testing {

// Runs the loop until `done` holds, for ten seconds at the most, and fails
// the test when it does not.
void wait_for(const std::function<bool()>& done);

// Whether a page script the test's page ran carries `text` as it is, or as a
// JSON string (how a toast's text reaches the page).
bool script_shown(veltra::testing::TestDom& dom, std::string_view text);
bool toasted(veltra::testing::TestDom& dom, std::string_view text);

// The element whose `data-app-test` is `test_id`.
std::optional<veltra::ElementId> find_test_id(veltra::testing::TestDom& dom, std::string_view test_id);

// Opens the message menu on `target` (the area's `menu_target`) and taps its
// entry `entry`, the menu armed as its first pointer-down arms it.
void tap_menu_entry(veltra::testing::TestDom& dom, const veltra::Signal<std::int32_t>& menu_target,
                    std::int32_t target, std::string_view entry);

// Clicks the info panel's tab `label`; fails the test where there is none.
void click_info_tab(veltra::testing::TestDom& dom, std::string_view label);

// A message of the open chat: the user's own, or one that `peer` sent; with
// its server id where one is given.
wire::ChatMessage menu_message(std::uint32_t id, std::string text, bool own, std::uint64_t server_id = 0,
                               std::string peer = "tavikaccountid7");

// Makes `account` a member of `group` who agreed to its rules, so its
// channels take its posts; the owner holds every power.
void make_postable_member(const std::string& group, const std::string& account, bool owner);

// A fresh account signed in as tavikaccountid7, without a service: what a
// mounted panel asks of one (members, profiles) never gets an answer, and the
// requests still waiting end with the test.
class SignedInTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A message of the open chat at 09:15: the user's own, or one from `sender`.
  static wire::ChatMessage message(std::uint32_t id, std::string text, bool outgoing = false,
                                   std::string sender = "tavikaccountid21");
  static group_members::GroupMember member(std::string account, std::string username, std::string name,
                                           bool archived = false);
};

// The stand-in, and on it a group the signed-in account owns: the service
// knows the account as its member by the bearer's claim, and the client has
// the group among the user's groups.
class GroupOwnerTest : public api::ModerationTest {
 protected:
  void SetUp() override;

  static constexpr const char* kOwn = "tavikaccountid7";
  static constexpr const char* kPeer = "tavikaccountid8";
  static constexpr const char* kGroup = "grp-actions";
  static constexpr const char* kChannel = "chan-actions";
  // A bearer whose claim is the signed-in account, so the service knows the
  // caller as a member.
  static constexpr const char* kJwt =
      "eyJhbGciOiJub25lIn0.eyJ0YXZpa2FjY291bnRpZCI6InRhdmlrYWNjb3VudGlkNyJ9.sig";

  // What a report acts on: the message with local id 3 that `sender` sent,
  // with its server id where one is given.
  static wire::ChatMessage report_message(std::string text, std::int64_t server_id,
                                          std::string sender = kPeer);
  // The reports the stand-in took.
  static std::size_t reports();
  // The reason the failed-report dialog shows; none while it is shut.
  static std::optional<std::string> report_refusal();
};

// The stand-in with nothing saved and an empty history of the group `kGroup`,
// where `own_group` makes the user its owner (every power) who agreed to its
// rules and so may post; a message of the member Lee for the menu to act on.
class GroupMemberActionsTest : public api::StandInTest {
 protected:
  void SetUp() override;

  static void own_group();
  static wire::ChatMessage message(std::uint32_t id, std::string text, std::int64_t server_id = 0);
  // The requests the chat service got on `path`.
  static nlohmann::json requests(std::string_view path);

  static constexpr const char* kOwn = "tavikaccountid7";  // the fixture's account
  static constexpr const char* kMember = "tavikaccountid8";
  static constexpr const char* kGroup = "g1";
};

}  // namespace tavik::chat_view::testing
