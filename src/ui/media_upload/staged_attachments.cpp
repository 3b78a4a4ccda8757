/*
 * Has the page stage a picked image and turns its one text answer into descriptions or a failure
 * text. The script gets the input's id over its channel, and the coroutine then waits for the
 * answer. An empty text means cancelled, "ERR:" marks the page's own failure, and the rest is read
 * as a JSON list, in that order.
 */
#include "src/ui/media_upload/staged_attachments.h"

#include <fmt/format.h>

#include <memory>
#include <utility>

#include <nlohmann/json.hpp>

#include "src/models/strict_json.h"
#include "src/ui/media_upload/staging_db.h"
#include "veltra/vdom/document.h"

namespace tavik::media_upload {

extern const std::string_view kStagePickedImageJs;

namespace {

// Capitals and dashes are refused, so a UUID in its usual dashed form is no valid id.
bool is_staged_id(std::string_view id) {
  if (id.size() != 32) return false;
  for (char c : id) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

// The page's list: every entry needs an id, a type and a size; a missing name
// reads as "", a missing or null preview as none.
std::expected<std::vector<PendingAttachment>, std::string> read_staged_list(std::string_view text) {
  auto parsed = models::parse_json_bounded(text);
  if (!parsed) return std::unexpected(parsed.error());
  if (!parsed->is_array()) return std::unexpected("not a list");
  // One bad entry refuses the whole list, so a caller never gets a part of it.
  std::vector<PendingAttachment> items;
  for (const nlohmann::json& entry : *parsed) {
    if (!entry.is_object()) return std::unexpected("an entry is not an object");
    const auto id = entry.find("id");
    const auto mime = entry.find("mime");
    const auto size = entry.find("byte_size");
    if (id == entry.end() || !id->is_string() || !is_staged_id(id->get_ref<const std::string&>()))
      return std::unexpected("an entry has no valid id");
    if (mime == entry.end() || !mime->is_string()) return std::unexpected("an entry has no mime");
    // The parser stores whole numbers from 0 up as unsigned, so 4 passes while -1 and 1.5 are
    // refused.
    if (size == entry.end() || !size->is_number_unsigned())
      return std::unexpected("an entry has no byte_size");
    PendingAttachment item;
    item.id = id->get<std::string>();
    item.mime = mime->get<std::string>();
    item.byte_size = size->get<std::uint64_t>();
    if (const auto name = entry.find("file_name"); name != entry.end() && name->is_string())
      item.file_name = name->get<std::string>();
    if (const auto preview = entry.find("preview_url"); preview != entry.end() && preview->is_string())
      item.preview_url = preview->get<std::string>();
    items.push_back(std::move(item));
  }
  return items;
}

}  // namespace

veltra::Task<StagedFiles> stage_picked_image(std::string input_id) {
  std::shared_ptr<veltra::ScriptEvaluator> script =
      veltra::evaluate(fmt::format("{}\n{}", staging_db_script(), kStagePickedImageJs));
  // The id travels as a JSON value and not in the script's text, so quotes in it cannot change the
  // script.
  if (auto sent = script->send(nlohmann::json(input_id)); !sent) {
    co_return std::unexpected("eval_channel_closed: " + sent.error().message);
  }
  auto answer = co_await script->recv();
  if (!answer) co_return std::unexpected("eval_channel_closed: " + answer.error().message);
  const std::string text = answer->is_string() ? answer->get<std::string>() : std::string();
  // Has to come before the parse, where an empty text would fail as bad JSON and hide the cancel.
  if (text.empty()) co_return std::unexpected("cancelled");
  // Drops the four characters of the mark: "ERR:QuotaExceededError" fails with
  // "QuotaExceededError".
  if (text.starts_with("ERR:")) co_return std::unexpected(text.substr(4));
  auto items = read_staged_list(text);
  if (!items) co_return std::unexpected("response_parse_failed: " + items.error());
  co_return std::move(*items);
}

}  // namespace tavik::media_upload
