/*
 * Turns a failed upload step into one code text and opens the limit modal when the upload limit is
 * the cause. The limit is tested first; other errors go to a visitor with one case for each kind.
 */
#include "src/ui/state/ui_flags/upload_limit.h"

#include <fmt/format.h>

#include "src/ui/state/ui_flags/ui_flags.h"

namespace tavik::ui_flags {

namespace {

constexpr std::size_t kBodyCap = 200;

// At most `cap` bytes, never ending inside a UTF-8 sequence.
std::string_view cut_at_char_boundary(std::string_view text, std::size_t cap) {
  if (text.size() <= cap) return text;
  // text[end] is the first byte dropped. While it is a continuation byte, the cut lies inside a
  // character and moves back: with 199 ASCII bytes and then a two-byte letter, end goes from 200
  // to 199.
  std::size_t end = cap;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

// Joins the lambdas into one overload set, so an error kind without a case fails to compile.
template <typename... F>
struct Visitor : F... {
  using F::operator()...;
};

}  // namespace

bool is_upload_limit_reached(const media_upload::UploadError& error) {
  const auto* http = std::get_if<media_upload::UploadHttpError>(&error);
  return http && http->status == 403 && http->body.find("upload_limit_reached") != std::string::npos;
}

std::string classify_upload_error(const media_upload::UploadError& error, std::string_view stage) {
  // Must come before the visit, which would format this 403 like any other HTTP status.
  if (is_upload_limit_reached(error)) {
    UPLOAD_LIMIT_NOTICE_OPEN.set(true);
    return "upload_limit_reached";
  }
  return std::visit(Visitor{
                        [](const media_upload::UploadNotSignedIn&) -> std::string { return "not_logged_in"; },
                        [&](const media_upload::UploadHttpError& http) -> std::string {
                          if (http.body.empty()) return fmt::format("{}_http_{}", stage, http.status);
                          return fmt::format("{}_http_{}_{}", stage, http.status,
                                             cut_at_char_boundary(http.body, kBodyCap));
                        },
                        [&](const media_upload::UploadRequestFailed& failed) -> std::string {
                          return fmt::format("{} request failed: {}", stage, failed.message);
                        },
                        [&](const media_upload::UploadParseFailed& failed) -> std::string {
                          return fmt::format("{} response parse failed: {}", stage, failed.message);
                        },
                    },
                    error);
}

}  // namespace tavik::ui_flags
