/*
 * Peels the scheme and prefix off the URL, answers a malformed request with 400 at once, and
 * otherwise leaves a callback with the frame store that turns a frame, or the lack of one, into a
 * response. That callback can run after the function has returned, so it owns copies of what it
 * needs. The replies pass through with_origin, errors included.
 */
#include "desktop_host/call_frame_route.h"

#include <charconv>
#include <optional>
#include <string>

namespace tavik::desktop_host {

namespace {

constexpr std::string_view kScheme = "appmedia://";
constexpr std::string_view kPrefix = "call-frame/";

// The tiles' ids: "app-local-video", "app-remote-video", "app-sfu-" + 8 hex.
bool is_tile_id(std::string_view id) {
  if (id == "app-local-video" || id == "app-remote-video") return true;
  constexpr std::string_view sfu = "app-sfu-";
  // The length test makes the id exactly 16 characters: "app-sfu-0a1b2c3d" passes, while seven
  // digits or upper-case hex fail.
  if (!id.starts_with(sfu) || id.size() != sfu.size() + 8) return false;
  for (const char c : id.substr(sfu.size()))
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

// Accepts a query made of "after=" and digits up to its end. "after=12" gives 12; "after=",
// "after=-1", "after=1x", "after=3&x=1" and a number beyond 64 bits give nullopt, which the caller
// answers with 400.
std::optional<std::uint64_t> after_of(std::string_view query) {
  constexpr std::string_view key = "after=";
  if (!query.starts_with(key)) return std::nullopt;
  const auto digits = query.substr(key.size());
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error != std::errc() || end != digits.data() + digits.size() || digits.empty()) return std::nullopt;
  return value;
}

PageResponse with_origin(PageResponse response, std::string_view page_origin) {
  response.headers.emplace_back("Access-Control-Allow-Origin", std::string(page_origin));
  return response;
}

}  // namespace

bool answer_call_frame(const PageRequest& request, const Responder& respond, std::string_view page_origin,
                       call_webrtc_native::CallFrameStore& store) {
  std::string_view uri = request.uri;
  // A false return must leave `respond` untouched, since it tells the caller that the request is
  // still unanswered.
  if (!uri.starts_with(kScheme)) return false;
  uri.remove_prefix(kScheme.size());
  if (!uri.starts_with(kPrefix)) return false;
  uri.remove_prefix(kPrefix.size());
  const auto question = uri.find('?');
  const std::string_view id = uri.substr(0, question);
  // A URL without '?' counts as after=0. An empty or different query is an error, not a zero.
  const auto after = question == std::string_view::npos ? std::optional<std::uint64_t>(0)
                                                        : after_of(uri.substr(question + 1));
  if (request.method != "GET" || !is_tile_id(id) || !after) {
    respond(with_origin(PageResponse::text(400, "appmedia: bad call frame request"), page_origin));
    return true;
  }
  // The id and origin are copied into strings because the views point at memory owned by the
  // caller, which need not last until the store calls back.
  store.next_after(
      std::string(id), *after,
      [respond, origin = std::string(page_origin)](std::optional<call_webrtc_native::CallFrame> frame) {
        if (!frame) {
          respond(with_origin(PageResponse{204, {}, {}}, origin));
          return;
        }
        // A script reading a cross-origin answer sees custom headers only when they are exposed,
        // hence the last header: without it the page could not learn the number to send as its
        // next `after`.
        PageResponse response{200,
                              {{"Content-Type", "image/jpeg"},
                               {"Cache-Control", "no-store"},
                               {"X-Frame-Seq", std::to_string(frame->seq)},
                               {"Access-Control-Expose-Headers", "X-Frame-Seq"}},
                              std::move(frame->jpeg)};
        respond(with_origin(std::move(response), origin));
      });
  return true;
}

}  // namespace tavik::desktop_host
