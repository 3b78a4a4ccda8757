#include "src/ui/state/identity/identity.h"

#include <cstdint>
#include <optional>
#include <string>

#include "client_store/store_map.h"
#include "client_store/typed_access.h"
#include "src/models/clock.h"
#include "src/models/jwt_payload.h"
#include "src/models/white_space.h"
#include "src/ui/local_store/account_session_store.h"
#include "src/ui/local_store/me_cache.h"
#include "src/ui/local_store/store_keys.h"
#include "src/ui/local_store/string_values.h"
#include "veltra/vdom/global_state.h"

namespace tavik::identity {

namespace {

constexpr std::string_view kAuthStatusKey = "app_auth_status";
// A status line that begins so belongs to a step cut off by a restart.
constexpr std::string_view kProgressPrefixes[] = {"Opening ", "Redirecting ", "Sending ", "Verifying ",
                                                  "Finishing "};

// The last signed-in account id with the stored bytes it was derived from:
// the realtime channel asks on every frame, and decoding the session each
// time cost more than applying a typing frame.
struct SignedInMemo {
  bool valid = false;
  std::uint64_t generation = 0;  // the store's write generation when last checked
  std::optional<std::string> stamp_bytes;
  std::optional<std::string> session_bytes;
  std::optional<std::string> account_id;
};
veltra::GlobalState<SignedInMemo> SIGNED_IN_MEMO;

bool same_bytes(const std::optional<std::string>& kept, const std::string* stored) {
  return kept ? stored && *stored == *kept : !stored;
}

std::optional<std::string> copy_of(const std::string* bytes) {
  return bytes ? std::optional<std::string>(*bytes) : std::nullopt;
}

std::optional<std::string> derive_signed_in_account_id() {
  auto session = load_account_session();
  if (!session || session->tavikaccountid().empty()) return std::nullopt;
  return std::move(*session->mutable_tavikaccountid());
}

}  // namespace

bool signed_out_stamp_set() {
  const auto stamp = local_store::get_string_value(local_store::kSignedOutAtKey);
  return stamp && !models::trim_white_space(*stamp).empty();
}

std::string derived_account_id(const models::AccountSession& session) {
  if (!models::trim_white_space(session.tavikaccountid()).empty() || session.access_token().empty()) {
    return session.tavikaccountid();
  }
  return models::parse_jwt_payload(session.access_token()).value_or(session.tavikaccountid());
}

std::optional<models::AccountSession> load_account_session() {
  if (signed_out_stamp_set()) return std::nullopt;
  auto session = app_client_store::get_value<models::AccountSession>();
  if (session) session->set_tavikaccountid(derived_account_id(*session));
  return session;
}

std::string session_email() {
  auto session = load_account_session();
  return session ? std::move(*session->mutable_email()) : std::string();
}

std::string load_auth_status() {
  auto status = local_store::get_string_value(kAuthStatusKey);
  if (!status) return {};
  for (std::string_view prefix : kProgressPrefixes) {
    if (status->starts_with(prefix)) return {};
  }
  return std::move(*status);
}

std::string now_ms_text() { return std::to_string(models::now_unix_ms()); }

namespace {

// The memo, brought up to date with the store.
const std::optional<std::string>& current_account_id() {
  SignedInMemo& memo = *SIGNED_IN_MEMO;
  if (memo.valid && memo.generation == app_client_store::write_generation()) return memo.account_id;
  const auto stored = [](std::string_view key) { return app_client_store::stored_bytes(key); };
  if (!memo.valid || !same_bytes(memo.stamp_bytes, stored(local_store::kSignedOutAtKey)) ||
      !same_bytes(memo.session_bytes, stored(local_store::kAccountSessionKey))) {
    memo.account_id = derive_signed_in_account_id();
    memo.stamp_bytes = copy_of(stored(local_store::kSignedOutAtKey));
    memo.session_bytes = copy_of(stored(local_store::kAccountSessionKey));
    memo.valid = true;
  }
  memo.generation = app_client_store::write_generation();
  return memo.account_id;
}

}  // namespace

std::optional<std::string> signed_in_account_id() { return current_account_id(); }

bool is_signed_in_account(std::string_view account_id) {
  const auto& own = current_account_id();
  return own && *own == account_id;
}

namespace {

std::optional<std::string> account_id(bool record_counts) {
  if (auto session = load_account_session();
      session && !models::trim_white_space(session->tavikaccountid()).empty()) {
    return std::move(*session->mutable_tavikaccountid());
  }
  if (!record_counts) return std::nullopt;
  // Read directly: the identity needs only the record, not the API client.
  if (auto me = app_client_store::get_value<api::MeResp>(local_store::kMeCacheKey);
      me && !models::trim_white_space(me->tavikaccountid()).empty()) {
    return std::move(*me->mutable_tavikaccountid());
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> known_account_id() { return account_id(true); }

std::optional<std::string> session_or_me_account_id() { return account_id(!signed_out_stamp_set()); }

bool refers_to_self(std::string_view text) {
  if (text.empty()) return false;
  if (text == "You") return true;
  if (auto own = known_account_id(); own && *own == text) return true;
  if (auto me = local_store::load_cached_me()) {
    if (!me->display_name().empty() && text == me->display_name()) return true;
    const std::string& name = me->username();
    if (!name.empty() && (text == name || text == "@" + name)) return true;
  }
  return false;
}

}  // namespace tavik::identity
