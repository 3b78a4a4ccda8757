/*
 * Checks a blob address by taking its expected parts off the front one by one, then returns it
 * with the media host in front. Other spellings of the same address are refused, not repaired.
 */
#include "src/ui/chat_messages_api/media_blob_url.h"

#include <algorithm>

#include "src/models/uuid_text.h"
#include "src/ui/chat_messages_api/service_urls.h"

namespace tavik::api {

namespace {

bool is_lower_hex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

constexpr std::string_view kBlobPath = "/v1/media/blob/";
constexpr std::string_view kGenerations = "generations/";

}  // namespace

bool is_content_hash(std::string_view text) {
  return text.size() == 64 && std::ranges::all_of(text, is_lower_hex);
}

std::string media_blob_prefix() { return media_base_url().append(kBlobPath).append(kGenerations); }

std::optional<std::string> media_blob_url(std::string_view address, std::string_view content_hash) {
  if (!is_content_hash(content_hash)) return std::nullopt;
  const std::string base = media_base_url();
  std::string_view path = address;
  // Only the exact media host is removed; any other host stays in front and fails on the first
  // part below.
  if (path.starts_with(base)) path.remove_prefix(base.size());
  if (path.find_first_of("#?") != std::string_view::npos) return std::nullopt;

  std::string_view rest = path;
  // A good path loses 15, 12, 64 and 1 characters here, which leaves just the 36-character id.
  for (std::string_view part : {kBlobPath, kGenerations, content_hash, std::string_view("/")}) {
    if (!rest.starts_with(part)) return std::nullopt;
    rest.remove_prefix(part.size());
  }
  if (!models::is_canonical_uuid(rest)) return std::nullopt;
  // Only rest was consumed; path is still whole and can follow the host.
  return base + std::string(path);
}

}  // namespace tavik::api
