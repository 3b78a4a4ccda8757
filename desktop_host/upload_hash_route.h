#pragma once
// "appmedia://upload-hash/<id>": the SHA-256 of an upload's bytes, hashed
// here as the page sends them, a slice at a time, from the object parked in
// its upload slot (src/ui/media_upload/upload/page/upload_prepare.js). The
// page never holds the bytes and never hashes them in script.
//
//   PUT  .../<id>?at=<offset>  one slice as the body: taken when the hash of
//        <id> holds exactly <offset> bytes (0 starts it anew), else 409 and
//        the hash stays where it was; an empty body is 400
//   GET  .../<id>?size=<n>     the digest, 64 lower-case hexadecimal digits,
//        when the hash holds exactly <n> bytes, else 409; the hash ends
//        either way (an id never fed holds 0 bytes)
//
// An id is 1 to 64 letters, digits, "-" or "_". At most kMaxUploadHashes
// run at once: another one drops the one fed longest ago. Every answer
// carries Access-Control-Allow-Origin = `page_origin`. Main thread only.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "desktop_host/page_request.h"
#include "src/media/sha256/sha256.h"

namespace tavik::desktop_host {

inline constexpr std::size_t kMaxUploadHashes = 16;

// The hashes under way, by id.
class UploadHashes {
 public:
  // Whether `request` is one of this route's; if so it is answered through
  // `respond`.
  bool answer(const PageRequest& request, const Responder& respond, std::string_view page_origin);

  std::size_t running() const { return hashes_.size(); }

 private:
  struct Running {
    sha256::Sha256Stream hash;
    std::uint64_t last_fed = 0;
  };
  PageResponse put(std::string_view id, std::uint64_t at, std::string_view body);
  PageResponse digest(std::string_view id, std::uint64_t size);

  std::map<std::string, Running, std::less<>> hashes_;
  std::uint64_t feeds_ = 0;
};

}  // namespace tavik::desktop_host
