/*
 * Turns the backend operations into scripts that the page evaluates, and checks what comes back.
 * Nonces and tokens go through script_literal before they enter a script's text, and a value it
 * cannot quote ends the operation with no script run. A read has a second stage: the answer is
 * text, which decode_staged_media_answer parses and checks member by member before a StagedMedia
 * leaves this code. Failures end here as none or false, so a caller cannot tell a failed read from
 * a missing record; the log can.
 */
#include "src/ui/chat_messages_api/outbox_media_page.h"

#include <fmt/format.h>

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string_view>
#include <utility>

#include "src/models/json_count.h"
#include "src/models/script_literal.h"
#include "src/models/strict_json.h"
#include "src/ui/media_upload/staging_db.h"
#include "veltra/logging.h"
#include "veltra/vdom/document.h"

namespace tavik::api {

extern const std::string_view kOutboxMediaDbJs;

namespace {

auto media_log() { return veltra::log::logger("api"); }

// Runs `call` after the prelude and the database's functions; the page's
// answer, or why there is none.
veltra::Task<veltra::EvalResult<nlohmann::json>> run_outbox_media(std::string call) {
  // The frame holds the evaluator until its result has arrived. The call must come last in the
  // script, since it uses functions defined by the text before it.
  std::shared_ptr<veltra::ScriptEvaluator> script = veltra::evaluate(
      fmt::format("{}\n{}\nreturn await {};", media_upload::staging_db_script(), kOutboxMediaDbJs, call));
  co_return co_await script->result();
}

// The error carries the member's name, so callers pass it on unchanged: a record with "name":7
// gives "name is not a text".
std::expected<std::string, std::string> text_member(const nlohmann::json& record, const char* name) {
  auto it = record.find(name);
  if (it == record.end()) return std::unexpected(fmt::format("{} is missing", name));
  if (!it->is_string()) return std::unexpected(fmt::format("{} is not a text", name));
  return it->get<std::string>();
}

// None stands for four outcomes: a nonce that cannot be quoted, a script that failed, an answer
// that was refused, and no record. The second and third are logged.
veltra::Task<std::optional<StagedMedia>> read_staged(std::string nonce) {
  const auto key = models::script_literal(nonce);
  if (!key) co_return std::nullopt;
  auto answer = co_await run_outbox_media(fmt::format("readStagedMedia({})", *key));
  if (!answer) {
    media_log()->warn("outbox media: the staged record of {} was not read: {}", nonce,
                      answer.error().message);
    co_return std::nullopt;
  }
  auto decoded = decode_staged_media_answer(*answer);
  if (!decoded) {
    media_log()->warn("outbox media: refused the staged record of {}: {}", nonce, decoded.error());
    co_return std::nullopt;
  }
  co_return std::move(*decoded);
}

// The script's answer is dropped, so a failed delete looks the same as a successful one.
veltra::Task<void> delete_outbox_media(std::string nonce) {
  const auto key = models::script_literal(nonce);
  if (!key) co_return;
  co_await run_outbox_media(fmt::format("deleteOutboxMedia({})", *key));
}

veltra::Task<bool> store_resume_token(std::string nonce, std::string token) {
  const auto key = models::script_literal(nonce);
  const auto value = models::script_literal(token);
  if (!key || !value) co_return false;
  auto answer = co_await run_outbox_media(fmt::format("storeOutboxResumeToken({}, {})", *key, *value));
  // The has_value test must come first, because a failed evaluation holds no answer to compare.
  // Another answer, even a JSON true, counts as not stored.
  co_return answer.has_value() && *answer == "ok";
}

}  // namespace

OutboxMediaBackend page_outbox_media_backend() {
  OutboxMediaBackend backend;
  backend.read_staged = read_staged;
  backend.delete_outbox_media = delete_outbox_media;
  backend.delete_attach_raw = media_upload::delete_attach_raw;
  backend.store_resume_token = store_resume_token;
  return backend;
}

std::expected<std::optional<StagedMedia>, std::string> decode_staged_media_answer(
    const nlohmann::json& answer) {
  if (!answer.is_string()) return std::unexpected("the answer is not a text");
  // Bound by reference because the text may hold a whole file as a data URL. Its length is checked
  // before the parse, so an oversized answer costs no parsing.
  const std::string& text = answer.get_ref<const std::string&>();
  if (text.size() > kMaxStagedAnswerBytes) {
    return std::unexpected(fmt::format("the answer is longer than {} bytes", kMaxStagedAnswerBytes));
  }
  auto parsed = models::parse_json_strict(text);
  if (!parsed) return std::unexpected("the answer is no JSON: " + parsed.error());
  // A success that holds no record, unlike the refusals around it, which are errors.
  if (parsed->is_null()) return std::optional<StagedMedia>();
  if (!parsed->is_object()) return std::unexpected("the record is not an object");

  // Runs before the members are read, so a misspelled optional member is refused instead of
  // passing as absent.
  for (const auto& [name, _] : parsed->items()) {
    if (name != "mime" && name != "name" && name != "size" && name != "data_url" &&
        name != "multipart_session_token" && name != "staged_attachment") {
      // The parse took valid UTF-8 only, so the name dumps.
      return std::unexpected("unknown member " + nlohmann::json(name).dump());
    }
  }
  StagedMedia media;
  // An absent flag leaves false, and the record must then bring a data_url.
  if (const auto staged = parsed->find("staged_attachment"); staged != parsed->end()) {
    if (!staged->is_boolean()) return std::unexpected("staged_attachment is not true or false");
    media.staged_attachment = staged->get<bool>();
  }
  auto mime = text_member(*parsed, "mime");
  if (!mime) return std::unexpected(mime.error());
  media.mime = std::move(*mime);
  auto name = text_member(*parsed, "name");
  if (!name) return std::unexpected(name.error());
  media.name = std::move(*name);

  const auto size = parsed->find("size");
  if (size == parsed->end()) return std::unexpected("size is missing");
  // Negative numbers, fractions and texts give no count, so -1, 1.5 and "1" are all refused here.
  const auto count = models::json_exact_count(*size);
  if (!count) return std::unexpected("size is not a byte count");
  media.size = static_cast<std::int64_t>(*count);

  if (media.staged_attachment) {
    // The bytes stay in the page.
    if (parsed->contains("data_url")) return std::unexpected("data_url comes with a staged attachment");
    // Returning here leaves data_url empty and the session token unset.
    return std::optional<StagedMedia>(std::move(media));
  }
  auto data_url = text_member(*parsed, "data_url");
  if (!data_url) return std::unexpected(data_url.error());
  // Checks the shape only: "data:,x" passes, and the part after the comma is not decoded.
  if (!data_url->starts_with("data:") || data_url->find(',') == std::string::npos) {
    return std::unexpected("data_url is not a data URL");
  }
  media.data_url = std::move(*data_url);

  const auto token = parsed->find("multipart_session_token");
  // Absent, null and empty all leave the token unset, so the upload has a single state for nothing
  // to resume.
  if (token != parsed->end() && !token->is_null()) {
    if (!token->is_string()) return std::unexpected("multipart_session_token is not a text");
    if (!token->get_ref<const std::string&>().empty())
      media.multipart_session_token = token->get<std::string>();
  }
  return std::optional<StagedMedia>(std::move(media));
}

}  // namespace tavik::api
