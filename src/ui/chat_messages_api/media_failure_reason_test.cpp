/*
 * Runs a table of upload failure codes through media_failure_reason and expects either the exact
 * reason text or nullopt, which marks a failure worth another try.
 */
#include "src/ui/chat_messages_api/media_failure_reason.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tavik::api {
namespace {

// A refusal status gives a reason, yet 408, 429 and 503 give none because a later try may succeed.
// The status is read narrowly: "+404" counts as 404, while "-404", "000404" and an empty status do
// not count at all. The rest of the code matters too, as a 400 with media_too_large reads as a
// file too large instead of a bare rejection.
TEST(MediaFailureReason, PermanentFailuresAndTheirReasons) {
  struct Case {
    const char* error;
    std::optional<std::string> reason;
  } cases[] = {
      {" blob_missing\n", "source file is no longer on this device"},
      {"upload_limit_reached", "upload limit reached"},
      {"register_http_400_media_too_large", "file too large"},
      {"b2_put_failed_413", "file too large"},
      {"presign_http_403", "not allowed"},
      {"register_http_422_{\"error\":\"bad\"}", "rejected by server (422)"},
      {"presign_http_+404", "rejected by server (404)"},
      {"b2_put_failed_429", std::nullopt},
      {"presign_http_408", std::nullopt},
      {"register_http_503", std::nullopt},
      {"presign_http_-404", std::nullopt},
      {"presign_http_000404", std::nullopt},  // six digits
      {"presign_http_", std::nullopt},
      {"network down", std::nullopt},
      // Refused in the page before anything is sent: never retried.
      {"unsupported_kind_text/markdown", "unsupported file type"},
      {"unsupported_kind_", "unsupported file type"},
      {"This upload is over 500 MB. Sent without compression -- only up to 500 MB is supported.",
       "file too large"},
      {"This image is too large to send, even after compression.", "file too large"},
      {"media_recorder_unsupported", "file too large"},
      {"video_compress_failed", std::nullopt},
      {"upload_eval_timeout", std::nullopt},
      {"expired", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(media_failure_reason(c.error), c.reason) << c.error;
}

}  // namespace
}  // namespace tavik::api
