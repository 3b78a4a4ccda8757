#include "src/ui/chat_messages_api/outbox_drain.h"

#include <fmt/format.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "src/models/clock.h"
#include "src/ui/chat_local/dm_chat_ids.h"
#include "src/ui/chat_messages_api/local_message_body.h"
#include "src/ui/chat_messages_api/media_blob_url.h"
#include "src/ui/chat_messages_api/media_failure_reason.h"
#include "src/ui/chat_messages_api/outbox.h"
#include "src/ui/chat_messages_api/outbox_media.h"
#include "src/ui/chat_messages_api/outbox_retry.h"
#include "src/ui/chat_messages_api/send_path_services.h"
#include "src/ui/state/identity/identity.h"
#include "src/ui/state/identity/session_tasks.h"
#include "src/ui/state/le_mode/le_mode.h"
#include "veltra/latch.h"
#include "veltra/logging.h"
#include "veltra/spawn.h"
#include "veltra/vdom/global_state.h"

namespace tavik::api {

namespace {

using Kind = SendChatError::Kind;

auto drain_log() { return veltra::log::logger("api"); }

veltra::GlobalState<bool> DRAIN_PASS_RUNNING;
bool& pass_running() { return *DRAIN_PASS_RUNNING; }
// A pass was asked for while one ran: the running one takes another round.
veltra::GlobalState<bool> DRAIN_ASKED_AGAIN;
bool& asked_again() { return *DRAIN_ASKED_AGAIN; }
// Set when the running pass ends, for those who asked meanwhile.
veltra::GlobalState<std::shared_ptr<veltra::Latch>> DRAIN_PASS_END;

class PassGuard {
 public:
  PassGuard() : end_(std::make_shared<veltra::Latch>()) {
    pass_running() = true;
    *DRAIN_PASS_END = end_;
  }
  ~PassGuard() {
    pass_running() = false;
    if (*DRAIN_PASS_END == end_) DRAIN_PASS_END->reset();
    end_->set();
  }
  PassGuard(const PassGuard&) = delete;
  PassGuard& operator=(const PassGuard&) = delete;

 private:
  std::shared_ptr<veltra::Latch> end_;
};

// The fields inside a "[marker:...]" placeholder, split at "|" into at most
// `max_fields`; none when it is not one.
std::optional<std::vector<std::string>> placeholder_fields(std::string_view body, std::string_view marker,
                                                           std::size_t max_fields) {
  if (!body.starts_with(marker) || !body.ends_with(']')) return std::nullopt;
  std::string_view inside = body.substr(marker.size(), body.size() - marker.size() - 1);
  std::vector<std::string> fields;
  while (fields.size() + 1 < max_fields) {
    const std::size_t bar = inside.find('|');
    if (bar == std::string_view::npos) break;
    fields.emplace_back(inside.substr(0, bar));
    inside.remove_prefix(bar + 1);
  }
  fields.emplace_back(inside);
  return fields;
}

std::string field(const std::vector<std::string>& fields, std::size_t i) {
  return i < fields.size() ? fields[i] : std::string();
}

// A reason may not break the marker it goes into.
std::string marker_safe(std::string_view reason) {
  std::string out(reason);
  std::ranges::replace_if(
      out, [](char c) { return c == '|' || c == '[' || c == ']'; }, '-');
  return out;
}

void show_toast(std::string_view text) {
  if (const auto& toast = send_path_services().show_toast) toast(text);
}

// Uploads an entry's staged bytes, resuming its multipart session; a new
// session token is kept with the entry and in the staged record at once.
veltra::Task<std::expected<UploadedBlob, std::string>> upload_staged(const OutboxMediaBackend& backend,
                                                                     const store::OutboxEntry& entry,
                                                                     StagedMedia staged, bool voice) {
  MediaUploadRequest request;
  request.nonce = entry.nonce();
  request.compress = entry.attach_compress();
  request.voice = voice;
  request.resume_token = entry.has_attach_resume_token() ? std::optional(entry.attach_resume_token())
                                                         : staged.multipart_session_token;
  request.media = std::move(staged);
  auto on_session_token = [nonce = entry.nonce(), keep = backend.store_resume_token](std::string token) {
    outbox_set_resume_token(nonce, token);
    if (keep) {
      identity::spawn_for_session(
          [keep, nonce, token]() -> veltra::Task<void> { co_await keep(nonce, token); });
    }
  };
  co_return co_await backend.upload(std::move(request), on_session_token);
}

}  // namespace

bool ends_drain_pass(const SendChatResult& outcome) {
  if (outcome) return false;
  const SendChatError& e = outcome.error();
  // An expired session fails every later entry alike, as a lost connection does.
  return e.kind == Kind::Network || e.kind == Kind::Unauthorized;
}

bool holds_its_chat(const SendChatResult& outcome) {
  if (outcome) return false;
  const SendChatError& e = outcome.error();
  return e.kind == Kind::Other && (e.status == 429 || e.status >= 500);
}

veltra::Task<SendChatResult> send_outbox_item(store::OutboxEntry entry) {
  std::optional<std::string> kind;
  if (entry.has_kind()) kind = entry.kind();
  std::optional<std::int64_t> reply_to;
  if (entry.has_reply_to()) reply_to = entry.reply_to();

  if (entry.channel_id() != kSelfNotesRoom) {
    SendChatResult sent =
        co_await send_chat_kind(entry.channel_id(), entry.body(), std::move(kind), reply_to, entry.nonce());
    if (sent) {
      if (const auto& settle = send_path_services().settle_accepted_send)
        settle(entry.channel_id(), sent->chat_id, entry.nonce(), sent->message_id, entry.body());
    } else {
      // Its row must not go on looking sent: it says why it never left,
      // in the stored list and in the chat's open view.
      if (const auto reason = final_refusal_text(sent.error())) {
        mark_unsent_message(entry.channel_id(), entry.nonce(), *reason);
      }
    }
    co_return sent;
  }
  const std::optional<std::string> chat = chat_local::self_notes_chat_id();
  if (!chat) {
    outbox_record_failure(entry.nonce(), "Waiting for sign-in");
    co_return std::unexpected(SendChatError::of(Kind::SignedOut));
  }
  SendChatResult sent =
      co_await send_chat_kind(*chat, entry.body(), std::move(kind), reply_to, entry.nonce());
  if (sent) {
    const SendPathServices& services = send_path_services();
    if (services.set_self_note_server_id) services.set_self_note_server_id(entry.nonce(), sent->message_id);
    if (services.queue_refresh_tick) services.queue_refresh_tick();
  }
  co_return sent;
}

void fail_outbox_media(const store::OutboxEntry& entry, std::string_view reason) {
  outbox_remove_matching(entry.nonce());
  identity::spawn_for_session([gone = entry]() -> veltra::Task<void> { co_await delete_staged_bytes(gone); });
  const auto fields =
      placeholder_fields(entry.body(), kPendingMediaMarker, 5).value_or(std::vector<std::string>{});
  write_local_message_text(entry.channel_id(), entry.nonce(),
                           fmt::format("[failed-media:{}|{}|{}|{}|{}]", field(fields, 0), field(fields, 1),
                                       field(fields, 2), field(fields, 3), marker_safe(reason)));
  show_toast(
      fmt::format("Upload failed — {}: {}", entry.kind().empty() ? "attachment" : entry.kind(), reason));
}

veltra::Task<std::optional<SendChatResult>> send_pending_media(store::OutboxEntry entry, PendingKind kind) {
  const OutboxMediaBackend* installed = outbox_media_backend();
  if (!installed || !installed->read_staged || !installed->upload) co_return std::nullopt;
  const OutboxMediaBackend backend = *installed;  // its closures outlive the awaits below

  const std::optional<std::string> local = local_message_text(entry.channel_id(), entry.nonce());
  if (!local) co_return std::nullopt;

  // Uploaded by an earlier pass whose send failed: only the send is left.
  const std::string_view done_prefix = kind == PendingKind::Voice ? "[voice:http" : "[file:http";
  if (local->starts_with(done_prefix)) {
    entry.set_body(*local);
    co_return co_await send_outbox_item(std::move(entry));
  }

  // The outbox keeps the short placeholder; the row holds its type, name and size.
  if (kind == PendingKind::Media && local->starts_with(kPendingMediaMarker)) entry.set_body(*local);
  const auto fields = kind == PendingKind::Media ? placeholder_fields(entry.body(), kPendingMediaMarker, 5)
                                                 : placeholder_fields(entry.body(), kPendingVoiceMarker, 2);
  if (!fields) {
    drain_log()->warn("drain: unreadable placeholder for nonce={} channel={}", entry.nonce(),
                      entry.channel_id());
    co_return std::nullopt;
  }

  std::optional<StagedMedia> staged = co_await backend.read_staged(entry.nonce());
  if (!outbox_has(entry.nonce())) co_return std::nullopt;
  if (!staged) {
    drain_log()->warn(
        "drain: pending-media row missing for nonce={} channel={} — dropping outbox entry + raw blob",
        entry.nonce(), entry.channel_id());
    outbox_remove_matching(entry.nonce());
    co_await delete_staged_bytes(entry);
    co_return std::nullopt;
  }

  auto uploaded = co_await upload_staged(backend, entry, std::move(*staged), kind == PendingKind::Voice);

  if (!uploaded) {
    if (const std::optional<std::string> reason = media_failure_reason(uploaded.error())) {
      drain_log()->warn("media upload permanent failure detail: {}", uploaded.error());
      fail_outbox_media(entry, *reason);
      co_return std::unexpected(SendChatError::other(400));
    }
    outbox_record_failure(entry.nonce(), "Upload failed, retrying");
    co_return std::nullopt;
  }

  const std::optional<std::string> url = media_blob_url(uploaded->address, uploaded->content_hash);
  if (!url) {
    // Retrying cannot change what the service reported; later entries go on.
    drain_log()->warn("drain: the media service reported an unusable blob address for nonce={}",
                      entry.nonce());
    fail_outbox_media(entry, "rejected by server (502)");
    co_return std::unexpected(SendChatError::other(400));
  }

  std::string text;
  if (kind == PendingKind::Media) {
    text = fmt::format("[file:{}|{}|{}|{}]", *url, field(*fields, 1), field(*fields, 2), field(*fields, 3));
  } else {
    const std::string duration = field(*fields, 1);
    text = duration.empty() ? fmt::format("[voice:{}]", *url) : fmt::format("[voice:{}|{}]", *url, duration);
  }
  write_local_message_text(entry.channel_id(), entry.nonce(), text);
  entry.set_body(std::move(text));
  SendChatResult sent = co_await send_outbox_item(std::move(entry));
  // The settle gave the row the sent file; the refresh redraws what shows it.
  if (sent) {
    if (const auto& tick = send_path_services().queue_refresh_tick) tick();
  }
  co_return sent;
}

veltra::Task<std::optional<SendChatResult>> send_pending_photo(store::OutboxEntry entry) {
  const std::string target = entry.channel_id();
  const bool group_photo =
      target.starts_with(kGroupPhotoTargetPrefix) && target.size() > kGroupPhotoTargetPrefix.size();
  // Other owners (the form of a group not created yet) take their pick back themselves.
  if (target != kOwnAvatarTarget && !group_photo) co_return std::nullopt;
  const OutboxMediaBackend* installed = outbox_media_backend();
  const auto apply = send_path_services().apply_photo;
  if (!installed || !installed->read_staged || !installed->upload || !apply) co_return std::nullopt;
  const OutboxMediaBackend backend = *installed;

  auto drop = [&entry](std::optional<std::string_view> reason) {
    outbox_remove_matching(entry.nonce());
    identity::spawn_for_session(
        [gone = entry]() -> veltra::Task<void> { co_await delete_staged_bytes(gone); });
    if (reason) show_toast(fmt::format("Photo upload failed — {}", *reason));
  };

  std::optional<StagedMedia> staged = co_await backend.read_staged(entry.nonce());
  if (!outbox_has(entry.nonce())) co_return std::nullopt;
  if (!staged) {
    drain_log()->warn(
        "drain: pending-avatar row missing for nonce={} target={} — dropping outbox entry + raw blob",
        entry.nonce(), target);
    drop(std::nullopt);
    co_return std::nullopt;
  }

  auto uploaded = co_await upload_staged(backend, entry, std::move(*staged), false);
  if (!uploaded) {
    if (const std::optional<std::string> reason = media_failure_reason(uploaded.error())) {
      drain_log()->warn("media upload permanent failure detail: {}", uploaded.error());
      drop(*reason);
      co_return std::unexpected(SendChatError::other(400));
    }
    outbox_record_failure(entry.nonce(), "Upload failed, retrying");
    co_return std::nullopt;
  }
  const std::optional<std::string> url = media_blob_url(uploaded->address, uploaded->content_hash);
  if (!url) {
    drop("rejected by server (502)");
    co_return std::unexpected(SendChatError::other(400));
  }

  // The picture is uploaded: whatever the owner answers, it is not uploaded again.
  const bool applied = co_await apply(target, *url);
  drop(applied ? std::nullopt : std::optional<std::string_view>("the new photo was not saved"));
  if (!applied) co_return std::unexpected(SendChatError::other(400));
  co_return SentMessage{0, target};
}

veltra::Task<void> drain_outbox() {
  if (pass_running()) {
    asked_again() = true;
    if (std::shared_ptr<veltra::Latch> end = *DRAIN_PASS_END) co_await end->wait();
    co_return;
  }
  // While an inspection runs the pass skips its round: every entry, with its
  // staged bytes, waits for the inspection to end.
  if (le_mode::le_writes_refused()) co_return;
  PassGuard guard;

  const std::optional<std::string> account = identity::signed_in_account_id();
  // Entries this pass has taken; a further round takes only the others.
  std::set<std::string> taken;
  // Chats whose next message waits for its back-off: their later ones wait
  // behind it, the other chats' go on.
  std::set<std::string> waiting;
  for (;;) {
    asked_again() = false;
    OutboxEntries entries = OUTBOX.peek().entries;
    std::ranges::stable_sort(entries, {}, &store::OutboxEntry::queued_at_ms);
    for (store::OutboxEntry& entry : entries) {
      if (identity::signed_in_account_id() != account || le_mode::le_writes_refused()) co_return;
      if (!outbox_has(entry.nonce()) || taken.contains(entry.nonce()) || entry.held()) continue;
      const std::string chat = entry.channel_id();
      if (waiting.contains(chat)) continue;
      if (outbox_entry_waits(entry, models::now_unix_ms())) {
        if (!has_pending_marker(entry.body())) waiting.insert(chat);
        continue;
      }
      taken.insert(entry.nonce());
      const std::string nonce = entry.nonce();
      std::optional<SendChatResult> outcome;
      if (entry.body().starts_with(kPendingMediaMarker)) {
        outcome = co_await send_pending_media(std::move(entry), PendingKind::Media);
      } else if (entry.body().starts_with(kPendingVoiceMarker)) {
        outcome = co_await send_pending_media(std::move(entry), PendingKind::Voice);
      } else if (entry.body().starts_with(kPendingAvatarMarker)) {
        outcome = co_await send_pending_photo(std::move(entry));
      } else {
        outcome = co_await send_outbox_item(std::move(entry));
      }
      if (outcome && holds_its_chat(*outcome)) {
        // Held after its last try, it holds nothing back any more.
        const std::optional<store::OutboxEntry> failed = outbox_entry(nonce);
        if (failed && !failed->held()) waiting.insert(chat);
        continue;
      }
      if (outcome && ends_drain_pass(*outcome)) co_return;
    }
    // Queued while this pass ran (a second file picked while the first
    // uploaded): its own caller waits for this pass, which takes it.
    if (!asked_again()) co_return;
  }
}

}  // namespace tavik::api
