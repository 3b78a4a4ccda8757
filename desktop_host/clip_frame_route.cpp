/*
 * Checks the request and looks up the clip on the calling thread, then decodes on the worker pool
 * and posts the finished response back to the main thread. Bad requests and unknown clips are
 * answered before the function returns; a valid request is answered after the pool has done its
 * work.
 */
#include "desktop_host/clip_frame_route.h"

#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "src/media/av1_decode/clip_frames.h"
#include "src/media/media_blob.h"
#include "src/models/decimal.h"
#include "veltra/blocking.h"
#include "veltra/main_thread.h"

namespace tavik::desktop_host {

namespace {

constexpr std::string_view kClipScheme = "appmedia://";
constexpr std::string_view kClipPrefix = "clip/";

// Decimal digits alone (no sign), within 32 bits.
std::optional<std::uint32_t> clip_frame_index(std::string_view digits) {
  // "+5" is refused before the parser sees it. The bound then keeps the narrowing cast exact:
  // 4294967295 is the largest index accepted, and 4294967296 gives nullopt.
  if (digits.starts_with('+')) return std::nullopt;
  const auto value = models::parse_u64(digits);
  if (!value || *value > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
  return static_cast<std::uint32_t>(*value);
}

PageResponse with_clip_headers(PageResponse response, const std::string& page_origin) {
  response.headers.emplace_back("Cache-Control", "no-store");
  response.headers.emplace_back("Access-Control-Allow-Origin", page_origin);
  return response;
}

}  // namespace

bool answer_clip_frame(const PageRequest& request, const Responder& respond, std::string_view page_origin) {
  std::string_view uri = request.uri;
  if (!uri.starts_with(kClipScheme)) return false;
  uri.remove_prefix(kClipScheme.size());
  if (!uri.starts_with(kClipPrefix)) return false;
  uri.remove_prefix(kClipPrefix.size());
  // The query and fragment are dropped, so "c1ab/3?x=1" asks for frame 3.
  uri = uri.substr(0, uri.find_first_of("?#"));
  const std::string origin(page_origin);
  const auto slash = uri.find('/');
  const std::string_view name = uri.substr(0, slash);
  // Without a slash the whole rest is the name and there is no index, so "clip/c1ab" ends in 400.
  const auto index = slash == std::string_view::npos ? std::nullopt : clip_frame_index(uri.substr(slash + 1));
  if (request.method != "GET" || !media::is_media_blob_name(name) || !index) {
    respond(with_clip_headers(PageResponse::text(400, "appmedia: bad clip frame request"), origin));
    return true;
  }
  std::shared_ptr<media::ClipFrameSource> source = media::published_clip_frames(name);
  if (!source) {
    respond(with_clip_headers(PageResponse::text(404, "appmedia: no such clip"), origin));
    return true;
  }
  // The job shares ownership of the source, so a clip withdrawn while the job waits stays valid
  // until its frame is decoded. `index` and `origin` are copies because the request's views may be
  // gone by then.
  veltra::run_on_pool([source = std::move(source), index = *index, respond, origin] {
    PageResponse response{200, {{"Content-Type", "application/octet-stream"}}, {}};
    // There are three outcomes: an error gives 500, false means no such frame and gives 204, and
    // true means the body was filled. The first two replace the whole response, discarding
    // anything already written to the body.
    auto given = source->frame(index, response.body);
    if (!given) {
      response = PageResponse::text(500, std::move(given.error()));
    } else if (!*given) {
      response = PageResponse{204, {}, {}};
    }
    // The headers are added here, after the outcomes meet, so all three carry them. `mutable` lets
    // the captured response be moved out rather than copied.
    veltra::post_to_main([respond, response = with_clip_headers(std::move(response), origin)]() mutable {
      respond(std::move(response));
    });
  });
  return true;
}

}  // namespace tavik::desktop_host
