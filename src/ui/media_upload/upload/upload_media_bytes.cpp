#include "src/ui/media_upload/upload/upload_media_bytes.h"

#include <fmt/format.h>

#include <memory>
#include <utility>

#include "src/models/script_literal.h"
#include "src/models/uuid_text.h"
#include "src/ui/chat_messages_api/media_blob_url.h"
#include "src/ui/chat_messages_api/media_client/media_client.h"
#include "src/ui/state/ui_flags/upload_limit.h"

namespace tavik::media_upload {

extern const std::string_view kUploadTransferJs;

namespace {

using namespace media_client;

bool is_lower_hex(std::string_view text, std::size_t length) {
  if (text.size() != length) return false;
  for (char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

std::string literal(std::string_view text) { return models::script_literal(text).value_or("\"\""); }

UploadFailure failure(std::string message, std::optional<std::string> token = std::nullopt) {
  return UploadFailure{std::move(message), std::move(token)};
}

// Runs one transfer script and reads its answer.
veltra::Task<std::expected<void, std::string>> run_transfer(std::string script) {
  std::shared_ptr<veltra::ScriptEvaluator> running = veltra::evaluate(script);
  co_return read_transfer_reply(co_await running->recv());
}

struct MultipartSession {
  std::string token;
  std::vector<std::uint32_t> landed;
  std::int64_t part_bytes = 0;
};

// The session of a resume token, when the service still knows it and the
// parts it lists fit the object; none otherwise, silently.
veltra::Task<std::optional<MultipartSession>> resumed_session(const PreparedUpload& prepared,
                                                              std::string token) {
  auto status = co_await multipart_status(token);
  if (!status) co_return std::nullopt;
  // The parts are taken to be kResumedPartBytes long; a listed part of
  // another size means the session was cut otherwise, and resuming it would
  // send parts that do not line up.
  if (!landed_parts_fit(*status, prepared.byte_size, kResumedPartBytes)) co_return std::nullopt;
  MultipartSession session{std::move(token), {}, kResumedPartBytes};
  for (const MultipartPart& part : status->parts()) session.landed.push_back(part.part_number());
  co_return session;
}

// A new session, or the upload's outcome when there is nothing to send
// (deduplicated) or the answer is refused.
struct SessionStart {
  std::optional<MultipartSession> session;
  std::optional<UploadResult> outcome;
};

veltra::Task<SessionStart> start_session(const PreparedUpload& prepared, const std::string& slot) {
  PresignMultipartRequest request;
  request.set_content_hash(prepared.content_hash);
  request.set_mime(prepared.mime);
  request.set_kind(media_kind_of(prepared.kind));
  request.set_byte_size(prepared.byte_size);
  auto answer = co_await presign_multipart(std::move(request));
  if (!answer) {
    co_await discard_pending_upload_bytes(slot);
    co_return SessionStart{
        {}, std::unexpected(failure(ui_flags::classify_upload_error(answer.error(), "presign_multipart")))};
  }
  if (answer->deduplicated()) {
    const auto url = api::media_blob_url(answer->url(), prepared.content_hash);
    co_await discard_pending_upload_bytes(slot);
    if (url && answer->session_token().empty() && answer->content_type().empty() &&
        answer->part_url_base().empty() && answer->recommended_part_bytes() == 0) {
      co_return SessionStart{{}, UploadedMedia{*url, prepared.content_hash}};
    }
    co_return SessionStart{{}, std::unexpected(failure("invalid presign_multipart deduplicated response"))};
  }
  const std::string& token = answer->session_token();
  const bool sound = answer->url().empty() && is_lower_hex(token, 64) &&
                     answer->part_url_base() == media_api_url("/v1/media/proxy-put-part/") + token + "/" &&
                     !answer->content_type().empty() && answer->recommended_part_bytes() >= 1;
  if (!sound) {
    co_await discard_pending_upload_bytes(slot);
    co_return SessionStart{{}, std::unexpected(failure("invalid presign_multipart session response"))};
  }
  co_return SessionStart{MultipartSession{token, {}, answer->recommended_part_bytes()}, {}};
}

veltra::Task<UploadResult> multipart_upload_pipeline(PreparedUpload prepared,
                                                     std::optional<std::string> resume_token,
                                                     std::string slot) {
  std::optional<MultipartSession> session;
  if (resume_token) session = co_await resumed_session(prepared, *resume_token);
  int fresh_starts = 0;
  for (;;) {
    if (!session) {
      SessionStart started = co_await start_session(prepared, slot);
      if (started.outcome) co_return std::move(*started.outcome);
      session = std::move(started.session);
    }
    auto sent = co_await run_transfer(
        parts_script(slot, session->part_bytes, media_api_url("/v1/media/proxy-put-part/") + session->token,
                     session->landed));
    if (sent) break;
    if (sent.error() == "expired" && fresh_starts < kMaxFreshStarts) {
      ++fresh_starts;
      session.reset();
      continue;
    }
    co_await discard_pending_upload_bytes(slot);
    co_return std::unexpected(failure(sent.error(), session->token));
  }

  auto finished = co_await finish_multipart(session->token);
  if (!finished) {
    co_return std::unexpected(
        failure(ui_flags::classify_upload_error(finished.error(), "finish_multipart"), session->token));
  }
  if (finished->url().empty())
    co_return std::unexpected(
        failure("finish_multipart response missing immutable media URL", session->token));
  if (finished->content_hash() != prepared.content_hash)
    co_return std::unexpected(failure("finish_multipart response content hash mismatch", session->token));
  const auto url = api::media_blob_url(finished->url(), finished->content_hash());
  if (!url) {
    co_return std::unexpected(
        failure("finish_multipart response contained an invalid immutable media URL", session->token));
  }
  co_return UploadedMedia{*url, finished->content_hash()};
}

veltra::Task<UploadResult> single_part_upload(PreparedUpload prepared, std::string slot) {
  PresignRequest request;
  request.set_content_hash(prepared.content_hash);
  request.set_mime(prepared.mime);
  request.set_byte_size(prepared.byte_size);
  request.set_kind(media_kind_of(prepared.kind));
  auto answer = co_await presign(std::move(request));
  if (!answer) {
    co_await discard_pending_upload_bytes(slot);
    co_return std::unexpected(failure(ui_flags::classify_upload_error(answer.error(), "presign")));
  }
  if (answer->deduplicated()) {
    const auto url = api::media_blob_url(answer->url(), prepared.content_hash);
    co_await discard_pending_upload_bytes(slot);
    if (url && answer->attempt_id().empty() && !answer->has_put_url() && !answer->has_content_type()) {
      co_return UploadedMedia{*url, prepared.content_hash};
    }
    co_return std::unexpected(failure("invalid presign deduplicated response"));
  }
  const char* refusal = nullptr;
  if (!answer->url().empty()) {
    refusal = "presign exposed an unpublished media URL";
  } else if (!models::is_canonical_uuid(answer->attempt_id())) {
    refusal = "presign response missing canonical attempt id";
  } else {
    const std::string relay = media_api_url("/v1/media/proxy-put/");
    const std::string& put_url = answer->put_url();
    if (!answer->has_put_url() || !put_url.starts_with(relay) ||
        !is_lower_hex(std::string_view(put_url).substr(relay.size()), 64)) {
      refusal = "presign response missing canonical relay URL";
    }
  }
  if (refusal) {
    co_await discard_pending_upload_bytes(slot);
    co_return std::unexpected(failure(refusal));
  }

  const std::string content_type =
      answer->has_content_type() && !answer->content_type().empty() ? answer->content_type() : prepared.mime;
  auto sent = co_await run_transfer(single_put_script(slot, answer->put_url(), content_type));
  if (!sent) co_return std::unexpected(failure(sent.error()));

  RegisterRequest registered;
  registered.set_content_hash(prepared.content_hash);
  registered.set_mime(prepared.mime);
  registered.set_kind(media_kind_of(prepared.kind));
  registered.set_attempt_id(answer->attempt_id());
  auto confirmed = co_await register_upload(std::move(registered));
  if (!confirmed)
    co_return std::unexpected(failure(ui_flags::classify_upload_error(confirmed.error(), "register")));
  if (confirmed->url().empty())
    co_return std::unexpected(failure("register response missing immutable media URL"));
  if (confirmed->content_hash() != prepared.content_hash)
    co_return std::unexpected(failure("register response content hash mismatch"));
  const auto url = api::media_blob_url(confirmed->url(), confirmed->content_hash());
  if (!url) co_return std::unexpected(failure("register response contained an invalid immutable media URL"));
  co_return UploadedMedia{*url, prepared.content_hash};
}

}  // namespace

veltra::Task<UploadResult> upload_media_bytes(PreparedUpload prepared,
                                              std::optional<std::string> resume_token,
                                              std::string slot_token) {
  if (!resume_token && prepared.byte_size <= kSinglePartLimit) {
    co_return co_await single_part_upload(std::move(prepared), std::move(slot_token));
  }
  co_return co_await multipart_upload_pipeline(std::move(prepared), std::move(resume_token),
                                               std::move(slot_token));
}

veltra::Task<void> discard_pending_upload_bytes(std::string slot_token) {
  std::shared_ptr<veltra::ScriptEvaluator> running = veltra::evaluate(discard_script(slot_token));
  co_await running->recv();
}

std::string single_put_script(std::string_view slot_token, std::string_view put_url,
                              std::string_view content_type) {
  return fmt::format("{}\nreturn await putSingleUpload(veltra, {}, {}, {});", kUploadTransferJs,
                     literal(slot_token), literal(put_url), literal(content_type));
}

std::string parts_script(std::string_view slot_token, std::int64_t part_bytes, std::string_view part_url_base,
                         const std::vector<std::uint32_t>& landed) {
  return fmt::format("{}\nreturn await putUploadParts(veltra, {}, {}, {}, {});", kUploadTransferJs,
                     literal(slot_token), part_bytes, literal(part_url_base), nlohmann::json(landed).dump());
}

std::string discard_script(std::string_view slot_token) {
  return fmt::format("{}\nreturn discardUploadBytes(veltra, {});", kUploadTransferJs, literal(slot_token));
}

std::expected<void, std::string> read_transfer_reply(const veltra::EvalResult<nlohmann::json>& reply) {
  if (!reply) return std::unexpected("eval_channel_closed: " + reply.error().message);
  if (!reply->is_string()) return std::unexpected("put_eval_unexpected_response: " + reply->dump());
  const std::string& text = reply->get_ref<const std::string&>();
  if (text == "ok") return {};
  if (text.starts_with("ERR:")) return std::unexpected(text.substr(4));
  return std::unexpected("put_eval_unexpected_response: " + text);
}

bool landed_parts_fit(const MultipartStatusResponse& status, std::uint64_t byte_size,
                      std::int64_t part_bytes) {
  if (part_bytes < 1) return false;
  const auto part = static_cast<std::uint64_t>(part_bytes);
  const std::uint64_t total_parts = byte_size == 0 ? 1 : (byte_size + part - 1) / part;
  for (const MultipartPart& listed : status.parts()) {
    const std::uint64_t number = listed.part_number();
    if (number < 1 || number > total_parts) return false;
    const std::uint64_t start = (number - 1) * part;
    const std::uint64_t expected = std::min(part, byte_size - start);
    if (listed.size() != expected) return false;
  }
  return true;
}

}  // namespace tavik::media_upload
