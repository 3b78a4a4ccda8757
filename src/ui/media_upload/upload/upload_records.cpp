/*
 * Turns the page's JSON description of prepared bytes into a PreparedUpload, stopping at the first
 * member that is absent or wrong. The members are checked in a fixed order (hash, mime, size,
 * kind), so a text with several mistakes reports just the earliest of them.
 */
#include "src/ui/media_upload/upload/upload_records.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "src/models/json_count.h"
#include "src/models/strict_json.h"
#include "src/ui/chat_messages_api/media_blob_url.h"

namespace tavik::media_upload {

namespace {

// Absence and a wrong type give different errors: a member that is present but null is "not a
// text", not "missing".
std::expected<std::string, std::string> text_member(const nlohmann::json& record, const char* name) {
  const auto it = record.find(name);
  if (it == record.end()) return std::unexpected(fmt::format("{} is missing", name));
  if (!it->is_string()) return std::unexpected(fmt::format("{} is not a text", name));
  return it->get<std::string>();
}

}  // namespace

std::expected<PreparedUpload, std::string> read_prepared_upload(std::string_view json) {
  auto parsed = models::parse_json_strict(json);
  if (!parsed) return std::unexpected(parsed.error());
  if (!parsed->is_object()) return std::unexpected("the answer is not an object");
  PreparedUpload prepared;
  auto hash = text_member(*parsed, "content_hash");
  if (!hash) return std::unexpected(hash.error());
  if (!api::is_content_hash(*hash)) return std::unexpected("content_hash is not 64 lower-case hex digits");
  prepared.content_hash = std::move(*hash);
  auto mime = text_member(*parsed, "mime");
  if (!mime) return std::unexpected(mime.error());
  prepared.mime = std::move(*mime);
  const auto size = parsed->find("byte_size");
  if (size == parsed->end()) return std::unexpected("byte_size is missing");
  // Nothing is converted: both -1 and the text "5" are refused here.
  const auto count = models::json_exact_count(*size);
  if (!count) return std::unexpected("byte_size is not a byte count");
  prepared.byte_size = *count;
  auto kind = text_member(*parsed, "kind");
  if (!kind) return std::unexpected(kind.error());
  prepared.kind = std::move(*kind);
  return prepared;
}

}  // namespace tavik::media_upload
