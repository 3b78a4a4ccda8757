/*
 * Blocks the calling thread until a promise is answered, then hands out a copy of the reply or the
 * error's message.
 */
#include "src/ui/call_webrtc_native/webrtc_promise.h"

#include "src/media/gst_start/gst_ptr.h"
#include "veltra/gobject_ptr.h"

namespace tavik::call_webrtc_native {

std::expected<GstStructure*, std::string> await_promise(GstPromise* promise) {
  // Owned before the wait, so every return releases the promise; the reply belongs to it and would
  // go with it, hence the copy.
  const auto owned = media::adopt_mini(promise);
  gst_promise_wait(promise);
  const GstStructure* reply = gst_promise_get_reply(promise);
  GstStructure* copy = reply != nullptr ? gst_structure_copy(reply) : nullptr;
  if (copy != nullptr && gst_structure_has_field(copy, "error")) {
    GError* found = nullptr;
    gst_structure_get(copy, "error", G_TYPE_ERROR, &found, nullptr);
    const veltra::GErrorPtr error(found);
    std::string message = error ? error->message : "operation failed";
    gst_structure_free(copy);
    return std::unexpected(std::move(message));
  }
  return copy;
}

}  // namespace tavik::call_webrtc_native
