/*
 * Checks the exact audit text for each way of finding a peer, seen from both sides, and what
 * happens when a fact is missing. Each case starts from one complete set of facts and varies the
 * method, the direction or a single blank field, so a failure points at that one input.
 */
#include "src/ui/chat_messages_api/chat_audit_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tavik::api {
namespace {

DmAuditFacts facts(std::string method, bool i_initiated) {
  DmAuditFacts f;
  f.method = std::move(method);
  f.i_initiated = i_initiated;
  f.own_email = "me@example.test";
  f.own_phone = "+15550001";
  f.own_username = "me";
  f.peer_email = "ana@example.test";
  f.peer_phone = "+15550002";
  f.peer_username = "ana";
  f.group_name = "Climbers";
  return f;
}

// Methods match in any letter case and an empty one counts as username. A group method prints
// group_name, not the id after its colon, and "nearby" is printed as it stands between the two
// usernames.
TEST(ChatAuditLine, NamesFinderFoundAndMethod) {
  struct Case {
    DmAuditFacts facts;
    std::optional<std::string> line;
  } cases[] = {
      {facts("EMAIL", true), "[chat-audit] me@example.test found ana@example.test by email"},
      {facts("email", false), "[chat-audit] ana@example.test found me@example.test by email"},
      {facts("phone", true), "[chat-audit] +15550001 found +15550002 by phone number"},
      {facts("contacts_phone_match", false), "[chat-audit] +15550002 found +15550001 by phone number"},
      {facts("", true), "[chat-audit] @me found @ana by username"},
      {facts("UserName", true), "[chat-audit] @me found @ana by username"},
      {facts("group:g1", true), "[chat-audit] @me found @ana by Climbers group"},
      {facts("nearby", false), "[chat-audit] @ana found @me by nearby"},
  };
  for (const Case& c : cases) EXPECT_EQ(chat_audit_line(c.facts), c.line) << c.facts.method;

  // A missing own email or number still gives a line, with a placeholder in its place.
  DmAuditFacts no_own_email = facts("email", true);
  no_own_email.own_email.clear();
  EXPECT_EQ(chat_audit_line(no_own_email), "[chat-audit] (no email) found ana@example.test by email");
  DmAuditFacts no_own_phone = facts("phone", true);
  no_own_phone.own_phone.clear();
  EXPECT_EQ(chat_audit_line(no_own_phone), "[chat-audit] (no number) found +15550002 by phone number");

  // The peer's side unknown, or either username: no line.
  DmAuditFacts f = facts("email", true);
  f.peer_email.clear();
  EXPECT_EQ(chat_audit_line(f), std::nullopt);
  f = facts("phone", true);
  f.peer_phone.clear();
  EXPECT_EQ(chat_audit_line(f), std::nullopt);
  // Unlike an own email or number, an own username has no placeholder.
  f = facts("username", true);
  f.own_username.clear();
  EXPECT_EQ(chat_audit_line(f), std::nullopt);
}

}  // namespace
}  // namespace tavik::api
