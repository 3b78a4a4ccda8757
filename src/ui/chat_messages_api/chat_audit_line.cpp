/*
 * Composes the line telling who found whom and by what means. The lower-cased method picks which
 * pair of identities is shown, and a missing peer identity yields no line.
 */
#include "src/ui/chat_messages_api/chat_audit_line.h"

#include <fmt/format.h>

#include <utility>

namespace tavik::api {

namespace {

std::string ascii_lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

}  // namespace

std::optional<std::string> chat_audit_line(const DmAuditFacts& facts) {
  const std::string method = ascii_lower(facts.method);
  std::string own;
  std::string peer;
  std::string how;
  if (method == "email") {
    // Only the peer's address is essential: a missing own address gets a placeholder instead of
    // dropping the line.
    if (facts.peer_email.empty()) return std::nullopt;
    own = facts.own_email.empty() ? "(no email)" : facts.own_email;
    peer = facts.peer_email;
    how = "email";
  } else if (method.find("phone") != std::string::npos) {
    if (facts.peer_phone.empty()) return std::nullopt;
    own = facts.own_phone.empty() ? "(no number)" : facts.own_phone;
    peer = facts.peer_phone;
    how = "phone number";
  } else {
    if (facts.own_username.empty() || facts.peer_username.empty()) return std::nullopt;
    own = "@" + facts.own_username;
    peer = "@" + facts.peer_username;
    if (method.empty() || method == "username") {
      how = "username";
    } else if (facts.method.starts_with("group:")) {
      how = fmt::format("{} group", facts.group_name);
    } else {
      how = facts.method;
    }
  }
  // The finder comes first. With own "@ann" and peer "@bob", a chat the peer began reads "@bob
  // found @ann by username".
  if (!facts.i_initiated) std::swap(own, peer);
  return fmt::format("{} {} found {} by {}", kChatAuditMarker, own, peer, how);
}

}  // namespace tavik::api
