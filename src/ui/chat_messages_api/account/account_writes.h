#pragma once
// Requests that change the own account. Each change of the record ends with
// a fresh fetch_me, so the cached record shows what the service accepted.
// Account changes are refused, with nothing sent, while a Law Enforcement
// inspection is selected. None retries. Main thread only.

#include <cstdint>
#include <optional>
#include <string>

#include "src/ui/chat_messages_api/account/proto/account_records.pb.h"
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
veltra::Task<std::optional<AccountProfile>> update_account_fields(AccountFields fields);

// A 400 shows the service's reason (or a fixed text) as a toast.
veltra::Task<bool> change_phone(std::string phone);

veltra::Task<bool> set_username(std::string username);

// Offset in minutes east of UTC; 0 sends an empty body.
veltra::Task<bool> set_timezone(std::int32_t offset_minutes);

// Not guarded by the inspection check.
veltra::Task<bool> set_login_pin(std::optional<std::string> pin_hash, bool enabled);

struct LoginPinReset {
  enum class Outcome { Sent, NotSent, Failed };
  Outcome outcome = Outcome::Failed;
  std::int64_t retry_after_secs = 0;  // NotSent only
  bool operator==(const LoginPinReset&) const = default;
};
veltra::Task<LoginPinReset> request_login_pin_reset(bool flag);

// The wait a caller shows for "not sent": whole minutes, rounded up, at least 1.
std::int64_t login_pin_reset_wait_minutes(std::int64_t retry_after_secs);

veltra::Task<bool> set_allow_email_search(bool allow);
veltra::Task<bool> set_allow_username_search(bool allow);

// What change_phone shows for a 400 body.
std::string phone_change_error_text(const std::string& body);

}  // namespace tavik::api
