#pragma once
// The outcome of every role write, and the sentence the user reads for it.
// Denied and Rejected are the two outcomes a retry cannot fix.

#include <cstdint>
#include <string>
#include <string_view>

namespace tavik::roles_api {

struct RoleCallError {
  enum class Kind : std::uint8_t {
    Ok = 0,
    MissingRole = 1,  // 404
    Denied = 2,       // 403
    Rejected = 3,     // any other status outside 200-299 and 500-599; status 0: refused before sending
    Retryable = 4,    // 500-599, never reached the server, or no access token
  };
  Kind kind = Kind::Ok;
  std::uint16_t status = 0;  // Rejected only

  static RoleCallError of(Kind kind) { return {kind, 0}; }
  static RoleCallError rejected(std::uint16_t status) { return {Kind::Rejected, status}; }
  bool ok() const { return kind == Kind::Ok; }
  // Denied or Rejected: giving up is the only answer.
  bool is_final_refusal() const { return (static_cast<std::uint8_t>(kind) & 6) == 2; }
  bool operator==(const RoleCallError&) const = default;
};

// 200-299 Ok; 403 Denied; 404 MissingRole; 500-599 Retryable; else Rejected.
RoleCallError role_call_status(std::uint16_t status);

// The user-facing sentence ("Saved.", "The server refused this change (HTTP 409).", ...).
std::string role_outcome_text(RoleCallError outcome);

// A role id as a path segment: A-Z, a-z, 0-9, "-", ".", "_" and "~" stay,
// every other UTF-8 byte becomes "%" and two upper-case hexadecimal digits.
std::string encode_path_segment(std::string_view text);

}  // namespace tavik::roles_api
