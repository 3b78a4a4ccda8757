/*
 * Converts a session to compact JSON and back. Decoding a text goes through the strict parser
 * first and then through decode_account_session_value, which the header's overload for parsed
 * values also uses, so both apply the same type rules. The first member of a wrong type ends the
 * read with a message, and no half-filled session is returned.
 */
#include "src/models/account_session_json.h"

#include <fmt/format.h>

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

#include "src/models/strict_json.h"

namespace tavik::models {

namespace {

using nlohmann::json;

std::unexpected<SessionJsonError> fail(std::string message) {
  return std::unexpected(SessionJsonError{std::move(message)});
}

// Reads a text member into `out`; a missing member leaves it empty.
std::expected<void, SessionJsonError> read_text(const json& object, const char* name, std::string& out) {
  const auto it = object.find(name);
  // Missing is not an error, but a null is: it is present and not a string, so the next check
  // refuses it.
  if (it == object.end()) return {};
  if (!it->is_string()) return fail(fmt::format("\"{}\" must be a string, not {}", name, it->type_name()));
  out = it->get<std::string>();
  return {};
}

}  // namespace

std::expected<std::string, SessionJsonError> encode_account_session_json(const AccountSession& session) {
  // The ordered type keeps members as inserted. Plain nlohmann::json sorts them by name and would
  // put "access_token" first.
  nlohmann::ordered_json out;
  out["tavikaccountid"] = session.tavikaccountid();
  out["email"] = session.email();
  out["access_token"] = session.access_token();
  out["refresh_token"] = session.refresh_token();
  // Presence decides, not the value: an expiry of 0 is written as 0 and only an unset one as null.
  out["expires_at"] = session.has_expires_at() ? nlohmann::ordered_json(session.expires_at()) : nullptr;
  out["pin_required"] = session.pin_required();
  try {
    // dump() is where nlohmann checks the encoding, and it throws on bad UTF-8. The exception is
    // turned into an error result here, so callers need no try block.
    return out.dump();
  } catch (const json::exception& e) {
    return fail(e.what());  // a text that is not UTF-8
  }
}

std::expected<AccountSession, SessionJsonError> decode_account_session_json(std::string_view text) {
  auto value = parse_json_strict(text);
  if (!value) return fail(std::move(value.error()));
  return detail::decode_account_session_value(*value);
}

std::expected<AccountSession, SessionJsonError> detail::decode_account_session_value(const json& value) {
  if (!value.is_object())
    return fail(fmt::format("a session must be a JSON object, not {}", value.type_name()));
  std::string id, email, access, refresh;
  // Pairs each member name with the local it fills, so the four texts share one check and one
  // error path.
  for (auto [name, out] : {std::pair{"tavikaccountid", &id}, std::pair{"email", &email},
                           std::pair{"access_token", &access}, std::pair{"refresh_token", &refresh}}) {
    if (auto read = read_text(value, name, *out); !read) return std::unexpected(std::move(read.error()));
  }
  AccountSession session;
  session.set_tavikaccountid(std::move(id));
  session.set_email(std::move(email));
  session.set_access_token(std::move(access));
  session.set_refresh_token(std::move(refresh));

  if (const auto it = value.find("expires_at"); it != value.end() && !it->is_null()) {
    // The parser stores non-negative whole numbers as unsigned, so those need the upper bound:
    // 9223372036854775808 is refused here, where get() would otherwise turn it negative. Negative
    // numbers are held as signed 64-bit and already fit. 1e3 is stored as floating point and
    // refused, though its value is whole.
    const bool fits = it->is_number_integer() &&
                      (!it->is_number_unsigned() ||
                       it->get<std::uint64_t>() <= std::uint64_t{std::numeric_limits<std::int64_t>::max()});
    if (!fits) {
      return fail(fmt::format("\"expires_at\" must be a 64-bit whole number or null, not {}",
                              it->is_number() ? it->dump() : std::string(it->type_name())));
    }
    session.set_expires_at(it->get<std::int64_t>());
  }
  // Null is refused here, unlike for "expires_at": only a missing member leaves the default.
  if (const auto it = value.find("pin_required"); it != value.end()) {
    if (!it->is_boolean())
      return fail(fmt::format("\"pin_required\" must be a boolean, not {}", it->type_name()));
    session.set_pin_required(it->get<bool>());
  }
  return session;
}

}  // namespace tavik::models
