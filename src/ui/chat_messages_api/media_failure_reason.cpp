/*
 * Turns the text of an upload error into a short reason when another try would meet the same
 * refusal, and gives none for the rest. Known phrases are tested first and an HTTP status inside
 * the text only after them, so the more precise reason wins.
 */
#include "src/ui/chat_messages_api/media_failure_reason.h"

#include <fmt/format.h>

#include <cstdint>

#include "src/models/white_space.h"

namespace tavik::api {

namespace {

// The status right after a stage marker: an optional sign and one to five
// digits that fit 16 bits.
std::optional<std::uint16_t> status_after(std::string_view text, std::string_view marker) {
  // A marker without a usable number does not end the search: in "_http_x_http_404" the first hit
  // has no digits and the second gives 404.
  for (std::size_t at = text.find(marker); at != std::string_view::npos; at = text.find(marker, at + 1)) {
    std::string_view rest = text.substr(at + marker.size());
    bool negative = false;
    if (!rest.empty() && (rest[0] == '+' || rest[0] == '-')) {
      negative = rest[0] == '-';
      rest.remove_prefix(1);
    }
    std::size_t digits = 0;
    long value = 0;
    while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9') {
      value = value * 10 + (rest[digits] - '0');
      // Stopping at the sixth digit keeps value far from overflow however long the run is; such a
      // run is then skipped, not cut short.
      if (++digits > 5) break;
    }
    if (digits == 0 || digits > 5) continue;
    if (negative) value = -value;
    // The sign is applied first, so "-404" and "70000" are both skipped, while "+404" is read as
    // 404.
    if (value < 0 || value > 0xFFFF) continue;
    return static_cast<std::uint16_t>(value);
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> media_failure_reason(std::string_view upload_error) {
  if (models::trim_white_space(upload_error) == "blob_missing")
    return "source file is no longer on this device";
  // This must come before the status tests: a 403 whose text names the limit would otherwise read
  // "not allowed".
  if (upload_error.find("upload_limit_reached") != std::string_view::npos) return "upload limit reached";
  if (upload_error.find("media_too_large") != std::string_view::npos) return "file too large";
  // The page refuses these before anything is sent; another try meets the
  // same file and the same refusal.
  if (upload_error.find("unsupported_kind_") != std::string_view::npos) return "unsupported file type";
  for (std::string_view over_cap :
       {kFileOverCapText, kImageOverCapText, std::string_view("media_recorder_unsupported")}) {
    if (upload_error.find(over_cap) != std::string_view::npos) return "file too large";
  }
  std::optional<std::uint16_t> status = status_after(upload_error, "_http_");
  // The second marker is tried only when the first gave no usable status, so an "_http_" status
  // takes precedence.
  if (!status) status = status_after(upload_error, "b2_put_failed_");
  // Only a 4xx counts as final. 408 (timeout) and 429 (too many requests) can pass with time, as
  // can a 500, so they give none; 404 goes on to "rejected by server (404)".
  if (!status || *status < 400 || *status > 499 || *status == 408 || *status == 429) return std::nullopt;
  if (*status == 403) return "not allowed";
  if (*status == 413) return "file too large";
  return fmt::format("rejected by server ({})", *status);
}

}  // namespace tavik::api
