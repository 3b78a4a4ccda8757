#include "src/ui/chat_messages_api/send_chat.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <utility>

#include "src/models/chat_ids.h"
#include "src/models/clock.h"
#include "src/models/strict_json.h"
#include "src/models/uuid_text.h"
#include "src/models/white_space.h"
#include "src/ui/chat_local/chat_cache.h"
#include "src/ui/chat_local/chat_message_merge.h"
#include "src/ui/chat_local/dm_chat_ids.h"
#include "src/ui/chat_messages_api/auth_token.h"
#include "src/ui/chat_messages_api/chat_audit_line.h"
#include "src/ui/chat_messages_api/local_message_body.h"
#include "src/ui/chat_messages_api/media_blob_url.h"
#include "src/ui/chat_messages_api/outbox.h"
#include "src/ui/chat_messages_api/outbox_retry.h"
#include "src/ui/chat_messages_api/request_pipeline.h"
#include "src/ui/chat_messages_api/response_gate.h"
#include "src/ui/chat_messages_api/send_order.h"
#include "src/ui/chat_messages_api/send_path_services.h"
#include "src/ui/chat_messages_api/service_urls.h"
#include "src/ui/state/dm_genesis/send_blocked.h"
#include "src/ui/state/identity/identity.h"
#include "src/ui/state/identity/session_tasks.h"
#include "src/ui/state/le_mode/le_mode.h"
#include "src/ui/state/ui_flags/ui_flags.h"
#include "veltra/logging.h"
#include "veltra/spawn.h"
#include "veltra/vdom/global_state.h"
#include "wire/proto/send_message.pb.h"

namespace tavik::api {

namespace {

using nlohmann::json;
using Kind = SendChatError::Kind;

constexpr std::string_view kProvisionalDmPrefix = "app-id-dm:";

auto send_log() { return veltra::log::logger("api"); }

// (channel id, body) -> the nonce of the send now on the wire.
using InFlight = std::map<std::pair<std::string, std::string>, std::string>;
veltra::GlobalState<InFlight> SENDS_IN_FLIGHT;
InFlight& in_flight() { return *SENDS_IN_FLIGHT; }

// Takes the pair off the in-flight set however the send ends. A sign-out
// meanwhile gave the set to the next account: then only this send's own
// entry, found by its nonce, may go.
class InFlightMark {
 public:
  InFlightMark(InFlight::key_type key, std::string nonce) : key_(std::move(key)), nonce_(std::move(nonce)) {}
  ~InFlightMark() {
    auto it = in_flight().find(key_);
    if (it != in_flight().end() && it->second == nonce_) in_flight().erase(it);
  }
  InFlightMark(const InFlightMark&) = delete;
  InFlightMark& operator=(const InFlightMark&) = delete;

 private:
  InFlight::key_type key_;
  std::string nonce_;
};

bool is_word_break(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }

// Still the account that started the send?
bool is_own_account_id(const std::optional<std::string>& account) {
  return account && identity::signed_in_account_id() == account;
}

// Bodies that are never queued: audit lines and lobby messages.
bool skips_outbox(std::string_view channel_id, std::string_view body) {
  return body.starts_with(kChatAuditMarker) || channel_id.starts_with("lobby:");
}

store::OutboxEntry outbox_entry_for(const std::string& nonce, const std::string& channel_id,
                                    const std::string& body, const std::optional<std::string>& kind,
                                    std::optional<std::int64_t> reply_to) {
  store::OutboxEntry entry;
  entry.set_nonce(nonce);
  entry.set_channel_id(channel_id);
  entry.set_body(body);
  if (kind) entry.set_kind(*kind);
  if (reply_to) entry.set_reply_to(*reply_to);
  entry.set_queued_at_ms(models::now_unix_ms());
  return entry;
}

// The member of a JSON object as trimmed text, when it is non-blank text.
std::optional<std::string> text_member(const json& body, const char* name) {
  if (!body.is_object()) return std::nullopt;
  const auto it = body.find(name);
  if (it == body.end() || !it->is_string()) return std::nullopt;
  std::string text(models::trim_white_space(it->get<std::string>()));
  if (text.empty()) return std::nullopt;
  return text;
}

std::string json_error(const json& body) {
  if (!body.is_object()) return {};
  const auto it = body.find("error");
  return it != body.end() && it->is_string() ? it->get<std::string>() : std::string();
}

bool contains_quoted(std::string_view body, std::string_view word) {
  return body.find(fmt::format("\"{}\"", word)) != std::string_view::npos;
}

void show_toast(std::string_view text) {
  if (const auto& toast = send_path_services().show_toast) toast(text);
}

SendChatError forbidden_refusal(const std::string& channel_id, const std::string& body_text) {
  if (contains_quoted(body_text, "blocked")) {
    dm_genesis::mark_dm_send_blocked(channel_id);
    return SendChatError::of(Kind::Forbidden);
  }
  const json body = models::parse_json_or_discarded(body_text, "a refusal of a sent message");
  if (contains_quoted(body_text, "mention_blocked")) {
    return SendChatError::with_text(
        Kind::MentionBlocked,
        text_member(body, "message")
            .value_or("This person has blocked you, you can't @ them. Please remove the tag and try again."));
  }
  if (contains_quoted(body_text, "lobby_age_unverified")) {
    show_toast(kLobbyAgeUnverifiedText);
    ui_flags::LOBBY_AGE_UNVERIFIED.set(true);
    return SendChatError::of(Kind::LobbyAgeUnverified);
  }
  const std::string error = json_error(body);
  if (error == "moderated" || error == "account_banned") {
    intercept_ban_body(body);
    return SendChatError::of(Kind::Forbidden);
  }
  struct TextRefusal {
    std::string_view error;
    Kind kind;
    std::string_view fallback;
  };
  static constexpr TextRefusal kTextRefusals[] = {
      {"member_muted", Kind::MemberMuted, "You are muted in this group."},
      {"channel_archived", Kind::ChannelArchived, "This channel is read-only (archived)."},
      {"group_locked", Kind::GroupLocked, "This group has been locked."},
  };
  for (const TextRefusal& r : kTextRefusals) {
    if (error == r.error) {
      std::string text = text_member(body, "message").value_or(std::string(r.fallback));
      if (r.kind == Kind::GroupLocked) {
        if (const auto& note = send_path_services().note_group_locked) note(channel_id, text);
      }
      return SendChatError::with_text(r.kind, std::move(text));
    }
  }
  return SendChatError::of(Kind::Forbidden);
}

// A message of the chat queued before `nonce` still waits in the outbox (its
// send failed and a drain sends it again): a later one may not overtake it.
// An upload on its way holds nothing back (its message goes when it is up),
// nor does a message held for its user after the service kept failing it.
// Earlier is as a drain takes them: by queueing time, then list order.
bool earlier_message_waits(std::string_view chat_id, std::string_view channel_id, std::string_view nonce) {
  const std::optional<std::string> notes = chat_local::self_notes_chat_id();
  const bool in_notes = notes && (*notes == chat_id || *notes == channel_id);
  const OutboxEntries& entries = OUTBOX.peek().entries;
  const auto mine = std::ranges::find(entries, nonce, &store::OutboxEntry::nonce);
  for (auto it = entries.begin(); it != entries.end(); ++it) {
    if (it == mine || has_pending_marker(it->body()) || it->held()) continue;
    const std::string_view chat = it->channel_id();
    if (chat != channel_id && chat != chat_id && !(in_notes && chat == kSelfNotesRoom)) continue;
    if (mine == entries.end() || it->queued_at_ms() < mine->queued_at_ms() ||
        (it->queued_at_ms() == mine->queued_at_ms() && it < mine))
      return true;
  }
  return false;
}

// Moves a provisional chat's messages and queued entries to its room.
void move_to_resolved_channel(const std::string& chat_id, const std::string& channel_id) {
  if (auto moved = chat_local::load_cached_chat_messages(chat_id)) {
    chat_local::chat_message_merge(channel_id, std::move(*moved));
  }
  chat_local::forget_chat_local(chat_id);
  outbox_retarget(chat_id, channel_id);
}

// After a send in a direct message, one line that records how it began.
void send_chat_audit(const std::string& channel_id, const std::string& body) {
  if (!models::is_dm_chat_id(channel_id) || body.starts_with(kChatAuditMarker)) return;
  const auto& facts_for = send_path_services().dm_audit_facts;
  const std::optional<DmAuditFacts> facts = facts_for ? facts_for(channel_id) : std::nullopt;
  if (!facts) return;
  std::optional<std::string> line = chat_audit_line(*facts);
  if (!line) return;
  identity::spawn_for_session([channel_id, line = std::move(*line)]() -> veltra::Task<void> {
    co_await send_chat_kind(channel_id, line, std::nullopt, std::nullopt, new_client_nonce());
  });
}

}  // namespace

std::vector<std::string> media_references(std::string_view body) {
  if (body.starts_with(kChatAuditMarker)) return {};
  const std::string prefix = media_blob_prefix();
  constexpr std::size_t kHashAndId = 64 + 1 + 36;
  std::set<std::string> hashes;
  for (std::size_t at = body.find(prefix); at != std::string_view::npos; at = body.find(prefix, at + 1)) {
    const bool starts_word =
        at == 0 || is_word_break(body[at - 1]) || body.substr(0, at).ends_with("[voice:");
    const std::string_view rest = body.substr(at + prefix.size());
    if (!starts_word || rest.size() < kHashAndId) continue;
    const std::string_view hash = rest.substr(0, 64);
    if (!is_content_hash(hash) || rest[64] != '/' || !models::is_canonical_uuid(rest.substr(65, 36)))
      continue;
    const std::string_view after = rest.substr(kHashAndId);
    if (after.empty() || is_word_break(after[0]) || after[0] == '|' || after[0] == ']') hashes.emplace(hash);
  }
  return {hashes.begin(), hashes.end()};
}

bool is_sendable_chat_id(std::string_view chat_id, std::string_view own) {
  if (chat_id == "home" || chat_id == "self") return true;
  if (chat_id.starts_with(kProvisionalDmPrefix)) {
    const auto& accepts = send_path_services().is_resolvable_provisional_dm_id;
    return accepts && accepts(chat_id);
  }
  if (models::is_dm_chat_id(chat_id)) return true;
  if (chat_id.starts_with(models::kDmChatIdPrefix)) {
    const std::string_view pair = chat_id.substr(models::kDmChatIdPrefix.size());
    const std::size_t dash = pair.find('-');
    if (own.empty() || dash == std::string_view::npos) return false;
    return pair.substr(0, dash) == own || pair.substr(dash + 1) == own;
  }
  return models::is_canonical_uuid(chat_id);
}

veltra::Task<SendChatResult> send_chat_kind(std::string chat_id, std::string body,
                                            std::optional<std::string> kind,
                                            std::optional<std::int64_t> reply_to, std::string nonce,
                                            std::optional<std::int64_t> written_at_ms) {
  const std::optional<std::string> account = identity::signed_in_account_id();
  const auto signed_out = [] { return std::unexpected(SendChatError::of(Kind::SignedOut)); };

  // Nothing is sent while an inspection runs; an entry already queued stays
  // as it is and goes out after the inspection.
  if (le_mode::le_writes_refused()) {
    send_log()->info("send_chat_kind: refused while inspecting");
    co_return std::unexpected(SendChatError::of(Kind::Forbidden));
  }

  if (!is_sendable_chat_id(chat_id, account.value_or(""))) {
    send_log()->warn("send_chat_kind: refusing malformed channel_id `{}`", chat_id);
    co_return std::unexpected(SendChatError::of(Kind::BadChannel));
  }

  // The chat's earlier sends go first; a drain's entry that another send
  // took meanwhile is done. A message waiting for its turn is in the outbox
  // already, in the order it was written, so a restart meanwhile loses none;
  // the outbox's pass leaves it to its own send rather than wait behind it.
  if (send_in_turn(nonce)) co_return std::unexpected(SendChatError::of(Kind::Duplicate));
  const bool was_queued = outbox_has(nonce);
  if (!was_queued && auth_token() && !skips_outbox(chat_id, body)) {
    store::OutboxEntry entry = outbox_entry_for(nonce, chat_id, body, kind, reply_to);
    if (written_at_ms) entry.set_queued_at_ms(*written_at_ms);
    outbox_add(std::move(entry));
  }
  ChatSendTurn turn(chat_id, nonce);
  co_await turn.wait();
  if (!is_own_account_id(account)) co_return signed_out();
  if (was_queued && !outbox_has(nonce)) co_return std::unexpected(SendChatError::of(Kind::Duplicate));

  std::string channel_id = chat_id;
  if (chat_id.starts_with(kProvisionalDmPrefix)) {
    const auto resolve = send_path_services().resolve_dm_channel;  // a copy outlives the await
    auto resolved = resolve ? co_await resolve(chat_id)
                            : std::expected<std::string, std::string>(std::unexpected("no DM resolution"));
    if (!resolved || resolved->empty()) {
      const std::string why = resolved ? std::string("no room") : resolved.error();
      send_log()->info("send_chat_kind: DM hint `{}` not resolvable yet ({}) — queuing for retry", chat_id,
                       why);
      if (!is_own_account_id(account)) co_return signed_out();
      if (!skips_outbox(chat_id, body)) {
        outbox_add(outbox_entry_for(nonce, chat_id, body, kind, reply_to));
        outbox_record_failure(nonce, fmt::format("Recipient not resolved — {} ({})", why, chat_id));
      }
      co_return std::unexpected(SendChatError::of(Kind::Network));
    }
    channel_id = std::move(*resolved);
  }

  if (channel_id != chat_id) {
    if (!is_own_account_id(account)) co_return signed_out();
    move_to_resolved_channel(chat_id, channel_id);
  }

  wire::SendMessageRequest request;
  request.set_channel_id(channel_id);
  request.set_body(body);
  if (kind) request.set_kind(*kind);
  if (reply_to) request.set_reply_to(*reply_to);
  request.set_client_nonce(nonce);
  for (std::string& hash : media_references(body)) request.add_media_refs(std::move(hash));

  const bool queued = !skips_outbox(channel_id, body);
  auto [slot, fresh] = in_flight().try_emplace({channel_id, body}, nonce);
  if (!fresh) {
    send_log()->info("send_chat_kind: skipping duplicate in-flight send to `{}`", channel_id);
    // The same text under another nonce is another message: it waits in the
    // outbox for the next drain instead of being lost.
    if (queued && slot->second != nonce && is_own_account_id(account)) {
      outbox_add(outbox_entry_for(nonce, channel_id, body, kind, reply_to));
    }
    co_return std::unexpected(SendChatError::of(Kind::Duplicate));
  }
  InFlightMark mark(slot->first, nonce);

  if (!auth_token()) co_return signed_out();
  if (queued) {
    if (!is_own_account_id(account)) co_return signed_out();
    outbox_add(outbox_entry_for(nonce, channel_id, body, kind, reply_to));
    if (earlier_message_waits(chat_id, channel_id, nonce)) {
      send_log()->info(
          "send_chat_kind: an earlier message to `{}` waits in the outbox; this one goes after it",
          channel_id);
      co_return std::unexpected(SendChatError::of(Kind::Network));
    }
  }

  // The service takes a nonce once, so the client may send it again by
  // itself after a connection dropped before the answer.
  ApiCall call = protobuf_call(HttpMethod::Post, api_url("/v1/messages"), request);
  call.keyed_in_body = true;
  // A send's outcome says nothing about the session: it neither marks a
  // failure nor runs the recovery hook.
  auto sent = co_await send_authorized_outcome(std::move(call), ObserveSend::No);
  // Whatever came back belongs to the account that sent it.
  if (!is_own_account_id(account)) co_return signed_out();
  if (!sent) {
    if (sent.error().kind == ApiError::Kind::SignedOut) co_return signed_out();
    outbox_record_failure(nonce, "No connection (refused before sending)");
    co_return std::unexpected(SendChatError::of(Kind::Network));
  }
  if (!*sent) {
    outbox_record_failure(nonce, fmt::format("No connection ({})", sent->error().message));
    note_network_failure(nonce);
    co_return std::unexpected(SendChatError::of(Kind::Network));
  }
  const HttpResponse& answer = **sent;
  const std::uint16_t status = answer.status;

  if (answer.is_success()) {
    dm_genesis::clear_dm_send_blocked(channel_id);
    if (const auto& forget = send_path_services().forget_dm_genesis) forget(channel_id);
    outbox_remove_matching(nonce);
    wire::SendMessageResponse response;
    if (!response.ParseFromString(answer.body)) {
      send_log()->warn("send_chat_kind: undecodable answer to a send to `{}`", channel_id);
      co_return std::unexpected(SendChatError::of(Kind::MalformedResponse));
    }
    send_chat_audit(channel_id, body);
    co_return SentMessage{response.message_id(), channel_id};
  }
  if (status == 401) {
    // The session may come back: the message waits for it.
    outbox_record_failure(nonce, "Waiting for sign-in");
    co_return std::unexpected(SendChatError::of(Kind::Unauthorized));
  }
  if (status == 429 || status >= 500) {
    outbox_record_failure(nonce, fmt::format("Server error (HTTP {})", status));
    note_server_failure(channel_id, nonce);
    co_return std::unexpected(SendChatError::other(status));
  }
  // Every other refusal cannot succeed later.
  outbox_remove_matching(nonce);
  if (status == 400) {
    const json refusal = models::parse_json_or_discarded(answer.body, "a refusal of a sent message");
    if (json_error(refusal) == "body_too_long") {
      std::string text = text_member(refusal, "message").value_or("Your message is too long.");
      show_toast(text);
      co_return std::unexpected(SendChatError::with_text(Kind::BodyTooLong, std::move(text)));
    }
    co_return std::unexpected(SendChatError::other(400));
  }
  if (status == 403) {
    ui_flags::MODERATION_NOTICE.set(std::nullopt);
    co_return std::unexpected(forbidden_refusal(channel_id, answer.body));
  }
  co_return std::unexpected(SendChatError::other(status));
}

}  // namespace tavik::api
