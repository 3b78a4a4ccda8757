/*
 * Pure functions without shared state: a status becomes an outcome, whose kept number
 * role_outcome_text prints for Rejected, and a role id becomes one path segment.
 */
#include "src/ui/roles_api/role_call.h"

#include <fmt/format.h>

namespace tavik::roles_api {

RoleCallError role_call_status(std::uint16_t status) {
  using Kind = RoleCallError::Kind;
  if (status >= 200 && status <= 299) return RoleCallError::of(Kind::Ok);
  if (status == 403) return RoleCallError::of(Kind::Denied);
  if (status == 404) return RoleCallError::of(Kind::MissingRole);
  if (status >= 500 && status <= 599) return RoleCallError::of(Kind::Retryable);
  // Whatever is left lands here with its number, such as 302, 400 or 409, and so does a status
  // below 200.
  return RoleCallError::rejected(status);
}

std::string role_outcome_text(RoleCallError outcome) {
  switch (outcome.kind) {
    case RoleCallError::Kind::Ok:
      return "Saved.";
    case RoleCallError::Kind::MissingRole:
      return "This role does not exist on the server and could not be created.";
    case RoleCallError::Kind::Denied:
      return "The server refused this change \u2014 your account does not have permission to change roles in "
             "this group.";
    case RoleCallError::Kind::Rejected:
      return fmt::format("The server refused this change (HTTP {}).", outcome.status);
    case RoleCallError::Kind::Retryable:
      break;
  }
  // Reached by Retryable, so a 503 from the server reads the same as a dropped connection.
  return "Couldn't reach the server to save this change.";
}

std::string encode_path_segment(std::string_view text) {
  std::string out;
  // Unsigned, so bytes from 0x80 up stay positive and print as two digits: é is 0xC3 0xA9 and
  // gives %C3%A9.
  for (unsigned char c : text) {
    const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                      c == '-' || c == '.' || c == '_' || c == '~';
    if (keep)
      out.push_back(static_cast<char>(c));
    else
      out += fmt::format("%{:02X}", c);
  }
  return out;
}

}  // namespace tavik::roles_api
