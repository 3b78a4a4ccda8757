#include "src/ui/media_upload/staged_attachments.h"

#include <fmt/format.h>

#include <memory>
#include <utility>

#include "src/models/json_count.h"
#include "src/models/strict_json.h"
#include "src/ui/media_upload/staging_db.h"

namespace tavik::media_upload {

extern const std::string_view kStagedAttachmentsJs;

namespace {

using nlohmann::json;

bool is_staged_id(std::string_view id) {
  if (id.size() != 32) return false;
  for (char c : id) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

std::expected<std::string, std::string> required_text(const json& record, const char* name) {
  const auto it = record.find(name);
  if (it == record.end()) return std::unexpected(fmt::format("{} is missing", name));
  if (!it->is_string()) return std::unexpected(fmt::format("{} is not a text", name));
  return it->get<std::string>();
}

std::expected<PendingAttachment, std::string> read_one(const json& record) {
  if (!record.is_object()) return std::unexpected("an entry is not an object");
  PendingAttachment staged;
  auto id = required_text(record, "id");
  if (!id) return std::unexpected(id.error());
  if (!is_staged_id(*id)) return std::unexpected("id is not 32 lower-case hex digits");
  staged.id = std::move(*id);
  auto mime = required_text(record, "mime");
  if (!mime) return std::unexpected(mime.error());
  staged.mime = std::move(*mime);

  const auto size = record.find("byte_size");
  if (size == record.end()) return std::unexpected("byte_size is missing");
  const auto count = models::json_exact_count(*size);
  if (!count) return std::unexpected("byte_size is not a byte count");
  staged.byte_size = *count;

  if (const auto name = record.find("file_name"); name != record.end()) {
    if (!name->is_string()) return std::unexpected("file_name is not a text");
    staged.file_name = name->get<std::string>();
  }
  if (const auto preview = record.find("preview_url"); preview != record.end() && !preview->is_null()) {
    if (!preview->is_string()) return std::unexpected("preview_url is not a text");
    // Only the page's own object URLs are shown; anything else reads as none.
    if (preview->get_ref<const std::string&>().starts_with("blob:"))
      staged.preview_url = preview->get<std::string>();
  }
  return staged;
}

// Evaluates the prelude, the staging functions and `call`, hands the script
// `argument` and reads its one answer.
veltra::Task<StagedFiles> run_staging(std::string_view call, std::string argument) {
  std::shared_ptr<veltra::ScriptEvaluator> script =
      veltra::evaluate(fmt::format("{}\n{}\n{}", staging_db_script(), kStagedAttachmentsJs, call));
  if (auto sent = script->send(json(std::move(argument))); !sent) {
    co_return std::unexpected("eval_channel_closed: " + sent.error().message);
  }
  co_return staged_files_from_answer(co_await script->recv());
}

}  // namespace

std::expected<std::vector<PendingAttachment>, std::string> read_pending_attachments(std::string_view text) {
  auto parsed = models::parse_json_strict(text);
  if (!parsed) return std::unexpected(parsed.error());
  if (!parsed->is_array()) return std::unexpected("the answer is not a list");
  std::vector<PendingAttachment> staged;
  staged.reserve(parsed->size());
  for (const json& record : *parsed) {
    auto one = read_one(record);
    if (!one) return std::unexpected(fmt::format("entry {}: {}", staged.size(), one.error()));
    staged.push_back(std::move(*one));
  }
  return staged;
}

StagedFiles staged_files_from_answer(const veltra::EvalResult<json>& answer) {
  if (!answer) return std::unexpected("eval_channel_closed: " + answer.error().message);
  if (!answer->is_string()) return std::unexpected("response_parse_failed: the answer is not a text");
  const std::string& text = answer->get_ref<const std::string&>();
  if (text.empty()) return std::unexpected("cancelled");
  if (text.starts_with("ERR:")) return std::unexpected(text.substr(4));
  auto staged = read_pending_attachments(text);
  if (!staged) return std::unexpected("response_parse_failed: " + staged.error());
  return std::move(*staged);
}

veltra::Task<StagedFiles> stage_picked_image(std::string input_id) {
  return run_staging("const inputId = await veltra.recv();\nreturn await stagePickedImage(veltra, inputId);",
                     std::move(input_id));
}

veltra::Task<StagedFiles> stage_picked_files(std::string accept) {
  return run_staging("const accept = await veltra.recv();\nreturn await stagePickedFiles(veltra, accept);",
                     std::move(accept));
}

}  // namespace tavik::media_upload
