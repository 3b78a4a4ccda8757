/*
 * Resolves a peer to its room by working out the one room id the two accounts can have, then
 * asking the service to confirm it. resolve_dm_room checks in order the sign-in, the peer, the own
 * id, the stored route, the cooldown and a running lookup; what passes them goes to post_resolve,
 * which sends the request and stores the genesis record and the routes. The state in DM_RESOLUTION
 * ties calls together: failures, lookups in flight and rooms confirmed in this run. Routes and
 * genesis records outlast a run, that state does not.
 */
#include "src/ui/chat_messages_api/dm_routes/resolve_dm_room.h"
#include "src/ui/state/identity/identity.h"
#include "src/ui/state/le_mode/le_mode.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "src/models/account_number.h"
#include "src/models/white_space.h"
#include "src/ui/chat_local/dm_chat_ids.h"
#include "src/ui/chat_messages_api/auth_token.h"
#include "src/ui/chat_messages_api/dm_routes/dm_genesis.h"
#include "src/ui/chat_messages_api/dm_routes/dm_routes.h"
#include "src/ui/chat_messages_api/request_pipeline.h"
#include "src/ui/chat_messages_api/service_urls.h"
#include "src/ui/local_store/me_cache.h"
#include "veltra/logging.h"
#include "veltra/time.h"
#include "veltra/vdom/global_state.h"

namespace tavik::api {

namespace {

constexpr double kBackoffMs = 10000.0;
// Bounds the failure table and the set of confirmed rooms; in_flight is emptied by its guards
// instead.
constexpr std::size_t kTableBound = 4096;
constexpr std::int64_t kWaitStepMs = 60;
constexpr std::int64_t kWaitLimitMs = 12000;

using Kind = ResolveDmError::Kind;

struct Failure {
  double at_ms;
  ResolveDmError error;
};

struct ResolveState {
  std::map<std::string, Failure> backoff;  // provisional chat id -> last failure
  std::set<std::string> in_flight;
  // Room ids, not provisional ids; a room in here is taken from its route even when its genesis
  // record has no avatar.
  std::set<std::string> resolved_rooms;
};

veltra::GlobalState<ResolveState> DM_RESOLUTION;
ResolveState& state() { return *DM_RESOLUTION; }

auto log() { return veltra::log::logger("chat_messages_api"); }

// A newer failure replaces the older one and restarts the 10 s. Over the bound, the entry that
// goes is the first in the text order of the ids, not the oldest.
void record_failure(const std::string& provisional, ResolveDmError error) {
  state().backoff.insert_or_assign(
      provisional, Failure{static_cast<double>(veltra::wall_clock_unix_ms()), std::move(error)});
  while (state().backoff.size() > kTableBound) state().backoff.erase(state().backoff.begin());
}

// For failures that start a cooldown; errors returned with std::unexpected directly leave none and
// may be retried at once. The error is copied into the table before it is moved into the result.
std::expected<std::string, ResolveDmError> fail(const std::string& provisional, ResolveDmError error) {
  record_failure(provisional, error);
  return std::unexpected(std::move(error));
}

// The provisional id of the peer under the own id from the session, else
// from the cached account record.
std::optional<std::string> provisional_id_for(std::string_view own, std::string_view peer) {
  if (!models::is_canonical_account_id(own) || !models::is_canonical_account_id(peer) || own == peer) {
    return std::nullopt;
  }
  // The ids are ordered as text, so tavikaccountid10 comes before tavikaccountid9; both sides of a
  // chat get the same id whichever of them is the own account.
  return fmt::format("{}{}-{}", chat_local::kPeerDmChatIdPrefix, std::min(own, peer), std::max(own, peer));
}

ResolveDmRequest request_body(const DmPeerHint& hint) {
  ResolveDmRequest body;
  if (hint.peer_account_id && !models::trim_white_space(*hint.peer_account_id).empty()) {
    body.set_peer_account_id(*hint.peer_account_id);
  }
  body.set_method_text(models::trimmed(hint.method_text));
  body.set_second_hint_text(models::trimmed(hint.second_hint_text));
  body.set_third_hint_text(models::trimmed(hint.third_hint_text));
  return body;
}

DmGenesisRecord genesis_of(const ResolveDmResponse& answer, const std::string& method, std::string_view own) {
  DmGenesisRecord record;
  record.set_method(method);
  const std::string initiator = models::trimmed(answer.initiator_tavikaccountid());
  // An answer that names no initiator counts as not started by this account.
  record.set_i_initiated(!initiator.empty() && initiator == own);
  record.set_peer_phone(models::trimmed(answer.peer_phone()));
  record.set_peer_country(models::trimmed(answer.peer_country()));
  record.set_peer_username(models::trimmed(answer.peer_username()));
  record.set_peer_display(models::trimmed(answer.peer_display_name()));
  record.set_peer_avatar_url(models::trimmed(answer.peer_avatar_url()));
  record.set_peer_email(models::trimmed(answer.peer_email()));
  return record;
}

// Removes the provisional id from the in-flight set however the attempt ends.
struct InFlight {
  explicit InFlight(std::string id) : id_(std::move(id)) { state().in_flight.insert(id_); }
  ~InFlight() { state().in_flight.erase(id_); }
  // A copy would take the id out of the set when it ends, while the request is still running.
  InFlight(const InFlight&) = delete;
  InFlight& operator=(const InFlight&) = delete;
  std::string id_;
};

// The reference parameters point into the frame of resolve_dm_room, which awaits this task at
// once; a caller that did not wait could leave them dangling during the request.
veltra::Task<std::expected<std::string, ResolveDmError>> post_resolve(const DmPeerHint& hint,
                                                                      const std::string& provisional,
                                                                      const std::string& room,
                                                                      const std::string& own) {
  // Refused while an inspection runs, with no backoff: it may be asked again after it.
  if (le_mode::le_writes_refused()) {
    ResolveDmError refused = ResolveDmError::of(Kind::GatewayRejected);
    refused.status = 403;
    co_return std::unexpected(std::move(refused));
  }
  // Set before the first co_await here, so a second caller for this chat finds the mark and waits
  // instead of sending.
  InFlight guard(provisional);
  auto sent = co_await send_authorized(
      protobuf_call(HttpMethod::Post, api_url("/v1/dm/resolve"), request_body(hint)), ObserveSend::Yes);
  if (!sent) {
    // Not recorded, so signing in again meets no cooldown from it.
    if (sent.error().kind == ApiError::Kind::SignedOut)
      co_return std::unexpected(ResolveDmError::of(Kind::SignedOut));
    co_return fail(provisional, ResolveDmError::of(Kind::NetworkError));
  }
  if (!sent->is_success()) {
    log()->warn("resolve_dm_room: gateway returned {} for peer {} — cannot open chat yet (no fallback id)",
                sent->status, provisional);
    co_return fail(provisional, ResolveDmError::gateway_rejected(sent->status));
  }
  ResolveDmResponse answer;
  if (!answer.ParseFromString(sent->body) || answer.room_id().empty()) {
    co_return fail(provisional, ResolveDmError::of(Kind::BadResponse));
  }
  // Only the room of these two accounts is taken: a room id naming anyone
  // else would route this chat's messages elsewhere.
  if (answer.room_id() != room) {
    log()->warn("resolve_dm_room: the room returned for peer {} is not the room of these two accounts",
                provisional);
    co_return fail(provisional, ResolveDmError::of(Kind::BadResponse));
  }

  std::string method = models::trimmed(answer.discovery_method());
  if (method.empty()) method = hint.method_text;
  // From here to the return nothing is awaited, so a waiter does not see the in-flight mark gone
  // with the routes half written. The room's own route gets an empty room id; the provisional one
  // gets the room, which is what cached_dm_route looks for.
  put_dm_genesis(room, genesis_of(answer, method, own));
  const std::string handle = hint.peer_handle.value_or(std::string());
  save_dm_route(room, merge_dm_route(load_dm_route(room), handle, method, hint.display_text, ""));
  if (is_resolvable_provisional_dm_id(provisional)) {
    save_dm_route(provisional,
                  merge_dm_route(load_dm_route(provisional), handle, method, hint.display_text, room));
  }
  state().resolved_rooms.insert(room);
  while (state().resolved_rooms.size() > kTableBound)
    state().resolved_rooms.erase(state().resolved_rooms.begin());
  state().backoff.erase(provisional);
  co_return room;
}

}  // namespace

std::string ResolveDmError::display_text() const {
  switch (kind) {
    case Kind::OwnIdNotLoaded:
      return "own account id not loaded yet";
    case Kind::UnresolvableHint:
      return "chat id carries no resolvable recipient";
    case Kind::SignedOut:
      return "signed out";
    case Kind::NoPeerHint:
      return "no peer identity to resolve";
    case Kind::BackoffCooldown:
      // Rounded up to whole seconds: 4001 ms gives (4001 + 999) / 1000 = 5, and a last millisecond
      // still shows as 1s.
      return fmt::format("retry cooling down ({}s left) — last attempt: {}", (remaining_ms + 999) / 1000,
                         original ? original->display_text() : std::string());
    case Kind::ConcurrentResolveFailed:
      return "a concurrent lookup for this recipient just failed";
    case Kind::NetworkError:
      return "no connection to the server";
    case Kind::GatewayRejected:
      return fmt::format("server rejected the recipient lookup (HTTP {})", status);
    case Kind::BadResponse:
      return "server returned an unusable lookup response";
  }
  return {};
}

veltra::Task<std::expected<std::string, ResolveDmError>> resolve_dm_room(DmPeerHint hint) {
  if (!auth_token()) co_return std::unexpected(ResolveDmError::of(Kind::SignedOut));
  if (!hint.peer_account_id || !models::account_number_from_key(*hint.peer_account_id)) {
    co_return std::unexpected(ResolveDmError::of(Kind::NoPeerHint));
  }
  const std::string peer(models::trim_white_space(*hint.peer_account_id));
  const auto own = identity::known_account_id();
  const auto provisional = own ? provisional_id_for(*own, peer) : std::nullopt;
  // Without an own id the answer may change later; with one, the peer is the own account or an id
  // is not canonical.
  if (!provisional)
    co_return std::unexpected(ResolveDmError::of(own ? Kind::NoPeerHint : Kind::OwnIdNotLoaded));
  const auto room = canonical_dm_chat_id(*provisional);
  if (!room) co_return std::unexpected(ResolveDmError::of(Kind::NoPeerHint));

  if (auto cached = cached_dm_route(*provisional, *room)) {
    // In a new run the route alone is not enough: the service is asked again unless the genesis
    // record has the peer's avatar. This comes before the cooldown, so a room that qualifies is
    // returned even after a failed attempt.
    auto genesis = dm_genesis_for(*room);
    const bool has_avatar = genesis && !models::trim_white_space(genesis->peer_avatar_url()).empty();
    if (has_avatar || state().resolved_rooms.contains(*room)) co_return *cached;
  }

  if (auto it = state().backoff.find(*provisional); it != state().backoff.end()) {
    const double remaining =
        it->second.at_ms + kBackoffMs - static_cast<double>(veltra::wall_clock_unix_ms());
    // An entry past its 10 s is ignored here; a success erases it, a new failure overwrites it.
    if (remaining > 0) {
      const std::string original = it->second.error.display_text();
      log()->info(
          "resolve_dm_room: peer {} in failure backoff ({}ms left, original={}) — re-resolve skipped, no "
          "POST "
          "attempted",
          *provisional, static_cast<std::uint64_t>(remaining), original);
      ResolveDmError error = ResolveDmError::of(Kind::BackoffCooldown);
      error.remaining_ms = static_cast<std::uint64_t>(remaining);
      // Cooldown errors are not recorded themselves, so repeated calls do not lengthen the wait
      // and the nested text stays one level deep.
      error.original = std::make_shared<ResolveDmError>(it->second.error);
      co_return std::unexpected(std::move(error));
    }
  }

  if (state().in_flight.contains(*provisional)) {
    // Polls at most 200 times (200 x 60 = 12,000 ms). The mark goes away on success and failure
    // alike, so only the stored route tells which it was; the waiter sends no request of its own.
    for (std::int64_t waited = 0; waited < kWaitLimitMs && state().in_flight.contains(*provisional);
         waited += kWaitStepMs) {
      co_await veltra::sleep(kWaitStepMs);
    }
    if (auto cached = cached_dm_route(*provisional, *room)) co_return *cached;
    co_return std::unexpected(ResolveDmError::of(Kind::ConcurrentResolveFailed));
  }

  co_return co_await post_resolve(hint, *provisional, *room, *own);
}

veltra::Task<std::optional<std::string>> resolve_dm_room_task(DmPeerHint hint) {
  auto room = co_await resolve_dm_room(std::move(hint));
  if (!room) co_return std::nullopt;
  co_return std::move(*room);
}

namespace testing {
void record_dm_resolve_failure(const std::string& provisional_chat_id, ResolveDmError error) {
  record_failure(provisional_chat_id, std::move(error));
}
std::size_t dm_resolve_backoff_size() { return state().backoff.size(); }
void set_dm_resolve_in_flight(const std::string& provisional_chat_id, bool running) {
  if (running) {
    state().in_flight.insert(provisional_chat_id);
  } else {
    state().in_flight.erase(provisional_chat_id);
  }
}
}  // namespace testing

}  // namespace tavik::api
