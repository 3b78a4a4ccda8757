/*
 * Sends the cloud archive requests and folds the ways they can fail into one error type. The short
 * requests share a path: send() tells a call that got no answer from one that did, the caller
 * checks for a 2xx, and refusal() makes the error for any other status. The download takes its own
 * path, streaming through ArchiveDownloadSink into a partial file that outlives a failed transfer.
 * Its results are then read in a fixed order: whether it was sent, whether the file took it,
 * whether the transport finished, and what the answer means for the file.
 */
#include "src/ui/archives_api/archive_requests.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

#include "src/models/percent_encode.h"
#include "src/models/utf8.h"
#include "src/ui/archives/archive_json.h"
#include "src/ui/chat_messages_api/request_pipeline.h"
#include "src/ui/chat_messages_api/response_gate.h"
#include "src/ui/chat_messages_api/service_urls.h"
#include "src/ui/resumable_download/partial_file_sink.h"
#include "veltra/blocking.h"

namespace tavik::archives_api {

namespace {

using Kind = ArchiveApiError::Kind;

// Builds the errors that have no HTTP status, which stays 0.
ArchiveApiError error_of(Kind kind, std::string text = {}) {
  return ArchiveApiError{kind, 0, std::move(text)};
}

// Sends with the bearer token; an answer of any status, else the error.
veltra::Task<std::expected<api::HttpResponse, ArchiveApiError>> send(api::ApiCall call) {
  // The result has two layers: the outer error means the call was never sent, the inner one is the
  // transport's failure or the response.
  auto sent = co_await api::send_authorized_outcome(std::move(call), api::ObserveSend::Yes);
  if (!sent) {
    if (sent.error().kind == api::ApiError::Kind::SignedOut)
      co_return std::unexpected(error_of(Kind::SignedOut));
    co_return std::unexpected(error_of(Kind::Network, "refused before sending"));
  }
  if (!*sent) co_return std::unexpected(error_of(Kind::Network, sent->error().message));
  co_return std::move(**sent);
}

// A refusal: a 403 passes the response gate first.
ArchiveApiError refusal(const api::HttpResponse& response) {
  if (response.status == 403) api::intercept_ban_response(response);
  // The body may hold any bytes, and message() shows them as text: "bad" followed by the byte FF
  // comes out as "bad" and U+FFFD.
  return ArchiveApiError{Kind::Http, response.status, models::repaired_utf8(response.body)};
}

// The body is optional because a streamed upload passes nullopt and sets body_source on the call
// afterwards.
api::ApiCall upload_call(std::optional<std::string> body) {
  return api::ApiCall{api::HttpMethod::Post,
                      api::api_url("/v1/archives/upload"),
                      {{"content-type", "application/json"}},
                      std::move(body)};
}

// The upload's answer: the new archive's descriptor.
veltra::Task<std::expected<archives::CloudArchiveMeta, ArchiveApiError>> send_upload(api::ApiCall call) {
  auto answer = co_await send(std::move(call));
  if (!answer) co_return std::unexpected(std::move(answer.error()));
  if (!answer->is_success()) co_return std::unexpected(refusal(*answer));
  auto meta = archives::cloud_archive_meta_from_json(answer->body);
  if (!meta) co_return std::unexpected(error_of(Kind::InvalidResponse, std::move(meta.error())));
  co_return std::move(*meta);
}

// The answer's body to the partial file when it continues or replaces it;
// a refusal's (bounded) kept in memory for its error and the response gate.
class ArchiveDownloadSink : public api::BodySink {
 public:
  static constexpr std::size_t kRefusalBytes = 64 * 1024;

  ArchiveDownloadSink(std::filesystem::path partial, std::uint64_t existing)
      : file_(std::move(partial), existing, kMaxArchiveJsonBytes) {}

  // Set from the head, before any piece comes, since write() chooses by it between the file and
  // memory.
  std::optional<std::string> begin(const api::HttpResponse& head) override {
    refused_ = !head.is_success();
    return file_.begin(head);
  }
  std::optional<std::string> write(std::string_view piece) override {
    if (!refused_) return file_.write(piece);
    // What is kept is the room left under the cap: with 65,000 bytes held, 536 of the next piece
    // are taken. The min() keeps the unsigned subtraction from wrapping, and once the text is full
    // nothing more is appended, though pieces are still accepted.
    refusal_.append(piece.substr(0, kRefusalBytes - std::min(kRefusalBytes, refusal_.size())));
    return std::nullopt;
  }

  resumable_download::PartialFileSink& file() { return file_; }
  std::string& refusal() { return refusal_; }

 private:
  resumable_download::PartialFileSink file_;
  bool refused_ = false;
  std::string refusal_;
};

}  // namespace

std::string ArchiveApiError::message() const {
  switch (kind) {
    case Kind::SignedOut:
      return "Sign in required.";
    case Kind::Network:
      return fmt::format("Network error: {}", text);
    case Kind::InvalidResponse:
      return fmt::format("Server response invalid: {}", text);
    case Kind::Http:
      return text.empty() ? fmt::format("HTTP {}", status) : fmt::format("HTTP {}: {}", status, text);
  }
  return {};
}

std::string archive_path(std::string_view archive_id) {
  std::string segment = models::percent_encode_value(archive_id);
  // "." and ".." would be read as dot segments: spell every dot out.
  if (segment.find_first_not_of('.') == std::string::npos) {
    // Only a segment made wholly of dots is rewritten: ".." becomes "%2E%2E", while "a.b" keeps
    // its dot.
    std::string spelled;
    for (std::size_t i = 0; i < segment.size(); ++i) spelled += "%2E";
    segment = std::move(spelled);
  }
  return "/v1/archives/" + segment;
}

bool is_too_large(const ArchiveApiError& error) { return error.kind == Kind::Http && error.status == 413; }

bool is_not_found(const ArchiveApiError& error) { return error.kind == Kind::Http && error.status == 404; }

std::expected<std::string, ArchiveApiError> upload_body(ArchiveUpload upload) {
  // An ordered_json keeps the keys as inserted, where a plain json object would sort them by name.
  // The archive is set as a string, so it travels as quoted JSON text inside the body, not as a
  // nested object.
  nlohmann::ordered_json body;
  body["source"] = std::move(upload.source);
  body["display_name"] = std::move(upload.display_name);
  body["participant_count"] = upload.participant_count;
  body["message_count"] = upload.message_count;
  body["archive_json"] = std::move(upload.archive_json);
  try {
    return body.dump();
  } catch (const nlohmann::json::exception& e) {
    // Text that is not UTF-8 cannot travel as JSON; the caller keeps the chat.
    return std::unexpected(error_of(Kind::InvalidResponse, e.what()));
  }
}

veltra::Task<std::expected<archives::CloudArchiveMeta, ArchiveApiError>> upload_cloud_archive(
    ArchiveUpload upload) {
  // The body is encoded before the call is made, so text that cannot be JSON fails without a
  // request.
  auto body = upload_body(std::move(upload));
  if (!body) co_return std::unexpected(std::move(body.error()));
  co_return co_await send_upload(upload_call(std::move(*body)));
}

veltra::Task<std::expected<archives::CloudArchiveMeta, ArchiveApiError>> upload_cloud_archive_stream(
    std::shared_ptr<api::BodySource> body, std::string archive_key) {
  api::ApiCall call = upload_call(std::nullopt);
  call.body_source = std::move(body);
  call.headers.emplace_back(api::kIdempotencyKeyHeader, "archive:" + archive_key);
  co_return co_await send_upload(std::move(call));
}

veltra::Task<std::expected<std::string, ArchiveApiError>> fetch_cloud_archive_json(std::string archive_id) {
  auto answer = co_await send(api::get_call(api::api_url(archive_path(archive_id))));
  if (!answer) co_return std::unexpected(std::move(answer.error()));
  if (!answer->is_success()) co_return std::unexpected(refusal(*answer));
  co_return std::move(answer->body);
}

veltra::Task<std::expected<void, ArchiveApiError>> download_cloud_archive_json(
    std::string archive_id, std::filesystem::path partial,
    std::function<void(std::uint64_t have, std::uint64_t total)> progress) {
  using resumable_download::Judgement;
  using resumable_download::PartialFileSink;
  // Measured once, before the transfer changes the file: the range header, the sink and the
  // judgement below must all speak of the same offset.
  const std::uint64_t existing = resumable_download::partial_length(partial);
  api::ApiCall call = api::get_call(api::api_url(archive_path(archive_id)));
  call.paced = true;
  // Ranges count from zero, so a file of 5,000 bytes asks for "bytes=5000-", the first byte it
  // lacks.
  if (existing > 0) call.headers.emplace_back("range", fmt::format("bytes={}-", existing));
  auto sink = std::make_shared<ArchiveDownloadSink>(partial, existing);
  // `received` counts this answer's bytes alone, so the accepted start is added: resuming at 5,000
  // with 1,000 received reports 6,000. Without an accepted start there is no position to report
  // and the callback is skipped.
  auto sent = co_await api::stream_authorized_outcome(std::move(call), sink, [&](std::uint64_t received) {
    const auto start = sink->file().accepted_start();
    if (start && progress) progress(*start + received, sink->file().accepted_total());
  });
  // Closed on every outcome, before the file is measured or removed below.
  sink->file().close();
  if (!sent) {
    if (sent.error().kind == api::ApiError::Kind::SignedOut)
      co_return std::unexpected(error_of(Kind::SignedOut));
    co_return std::unexpected(error_of(Kind::Network, "refused before sending"));
  }
  // Looked at before the transport's error, so a failure of the file is told in its own words even
  // when the transport reports one too.
  switch (sink->file().failure()) {
    case PartialFileSink::Failure::Cap: {
      std::error_code ignored;
      // A file past the cap cannot be continued into a usable archive, so it goes; a failed
      // removal does not change the error returned.
      std::filesystem::remove(partial, ignored);
      co_return std::unexpected(error_of(Kind::InvalidResponse, sink->file().failure_text()));
    }
    case PartialFileSink::Failure::Open:
    case PartialFileSink::Failure::Write:
      co_return std::unexpected(
          error_of(Kind::InvalidResponse, "the archive cannot be written: " + sink->file().failure_text()));
    case PartialFileSink::Failure::None:
      break;
  }
  // The partial file is left in place here: its bytes are what the next call continues from.
  if (!*sent) co_return std::unexpected(error_of(Kind::Network, sent->error().message));
  api::HttpResponse& answer = **sent;
  const Judgement judgement = resumable_download::judge(answer, existing);
  if (judgement.kind == Judgement::Kind::Restart) {
    // What the file holds does not continue into this answer: the next try
    // asks for the whole archive.
    std::error_code ignored;
    std::filesystem::remove(partial, ignored);
    co_return std::unexpected(error_of(Kind::InvalidResponse, judgement.failure));
  }
  if (judgement.kind == Judgement::Kind::Fail) {
    // The refusal's bytes were gathered by the sink, so they are put into the answer before
    // refusal() reads its body.
    answer.body = std::move(sink->refusal());
    co_return std::unexpected(refusal(answer));
  }
  // Measures the file itself as the last check. With 5,000 of 20,024 bytes it fails but keeps the
  // file for the next call; a total of 0 means the size is unknown and no length is refused.
  const std::uint64_t length = resumable_download::partial_length(partial);
  if (judgement.total > 0 && length != judgement.total)
    co_return std::unexpected(error_of(
        Kind::InvalidResponse, fmt::format("the answer ended at {} of {} bytes", length, judgement.total)));
  co_return std::expected<void, ArchiveApiError>{};
}

veltra::Task<std::expected<std::vector<archives::CloudArchiveMeta>, ArchiveApiError>> list_cloud_archives() {
  auto answer = co_await send(api::get_call(api::api_url("/v1/archives")));
  if (!answer) co_return std::unexpected(std::move(answer.error()));
  if (!answer->is_success()) co_return std::unexpected(refusal(*answer));
  // An account may keep tens of thousands of archives (megabytes of JSON):
  // the answer is read on the worker pool.
  auto metas = co_await veltra::blocking(
      [body = std::move(answer->body)] { return archives::cloud_archive_list_from_json(body); });
  // One entry that does not read fails the whole list, so a caller never gets a part of it as if
  // it were complete.
  if (!metas) co_return std::unexpected(error_of(Kind::InvalidResponse, std::move(metas.error())));
  co_return std::move(*metas);
}

veltra::Task<std::expected<void, ArchiveApiError>> delete_cloud_archive_request(std::string archive_id) {
  api::ApiCall call{api::HttpMethod::Delete, api::api_url(archive_path(archive_id)), {}, std::nullopt};
  auto answer = co_await send(std::move(call));
  if (!answer) co_return std::unexpected(std::move(answer.error()));
  // An archive that is already gone answers 404 and so is an error here; is_not_found() tells it
  // from the others.
  if (!answer->is_success()) co_return std::unexpected(refusal(*answer));
  co_return std::expected<void, ArchiveApiError>{};
}

}  // namespace tavik::archives_api
