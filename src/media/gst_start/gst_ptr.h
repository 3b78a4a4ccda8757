#pragma once
// Owning handles for what GStreamer hands over, in the style of
// veltra/gobject_ptr.h: elements, pads, buses and the other GstObjects are
// GObjects and use veltra::GObjectPtr (veltra::adopt sinks the floating
// reference of a new element); the mini objects (messages, samples, buffers,
// caps, events, queries) are not GObjects and use GstMiniPtr, which unrefs
// once when the handle goes.

#include <gst/gst.h>

#include <memory>

namespace tavik::media {

struct GstMiniObjectUnref {
  void operator()(gpointer object) const { gst_mini_object_unref(GST_MINI_OBJECT_CAST(object)); }
};

template <typename T>
using GstMiniPtr = std::unique_ptr<T, GstMiniObjectUnref>;

// Takes over the reference a "transfer full" call returned.
template <typename T>
GstMiniPtr<T> adopt_mini(T* object) {
  return GstMiniPtr<T>(object);
}

}  // namespace tavik::media
