#pragma once
// Requests that change the own account. Account changes are refused, with
// nothing sent (Forbidden), while a Law Enforcement inspection is selected.
// None retries, and none applies its answer: the me sync refreshes the record
// after a change. Main thread only.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>

#include "src/ui/chat_messages_api/account/proto/account_records.pb.h"
#include "src/ui/chat_messages_api/api_error.h"
#include "veltra/task.h"

namespace tavik::api {

struct AccountFields {
  std::optional<std::string> display_name;
  std::optional<std::string> avatar_url;
  std::optional<std::string> banner_url;
  std::optional<std::string> bio;
  std::optional<std::string> country;
};

// A field given (even as empty text) is sent; one not given is left out.
veltra::Task<std::expected<AccountProfile, ApiError>> update_account_fields(AccountFields fields);

// Neither observed nor gated: a 403 is only Forbidden.
veltra::Task<std::expected<void, ApiError>> change_phone(std::string phone);

veltra::Task<std::expected<void, ApiError>> set_username(std::string username);

// Offset in minutes east of UTC; 0 sends an empty body.
veltra::Task<std::expected<void, ApiError>> set_timezone(std::int32_t offset_minutes);

// The birthday as "YYYY-MM-DD"; the answer repeats it with the 18-or-older flag.
veltra::Task<std::expected<SetDobResponse, ApiError>> set_dob(std::string dob);

// Not guarded by the inspection check. The answer's "ok".
veltra::Task<std::expected<bool, ApiError>> set_login_pin(std::optional<std::string> pin_hash, bool enabled);

struct LoginPinReset {
  enum class Outcome { Sent, NotSent, Failed };
  Outcome outcome = Outcome::Failed;
  std::int64_t retry_after_secs = 0;  // NotSent only
  bool operator==(const LoginPinReset&) const = default;
};
veltra::Task<LoginPinReset> request_login_pin_reset(bool flag);

// The wait a caller shows for "not sent": whole minutes, rounded up, at least 1.
std::int64_t login_pin_reset_wait_minutes(std::int64_t retry_after_secs);

veltra::Task<std::expected<void, ApiError>> set_allow_email_search(bool allow);
veltra::Task<std::expected<void, ApiError>> set_allow_username_search(bool allow);

// What a refused phone change shows for a 400 body.
std::string phone_change_error_text(const std::string& body);

}  // namespace tavik::api
