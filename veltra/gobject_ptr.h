#pragma once
// Owning handles for what GLib hands over: a GObject reference, a GError,
// g_free'd memory, a GBytes reference and a NULL-terminated string vector.
// Each frees exactly once, when the handle goes; `get()` lends the pointer
// ("transfer none"), `release()` gives the ownership away ("transfer full").
//
// Which one a call needs follows its documented transfer:
//   - a "transfer full" result:      adopt(p)  (a floating one is sunk)
//   - a "transfer none" result kept: retain(p) (adds our own reference)
//   - a GError** out-parameter:      f(..., out(error))

#include <glib-object.h>

#include <memory>
#include <string>

namespace veltra {

struct GObjectUnref {
  void operator()(gpointer object) const { g_object_unref(object); }
};
struct GErrorFree {
  void operator()(GError* error) const { g_error_free(error); }
};
struct GFree {
  void operator()(gpointer memory) const { g_free(memory); }
};
struct GBytesUnref {
  void operator()(GBytes* bytes) const { g_bytes_unref(bytes); }
};
struct GStrvFree {
  void operator()(gchar** strings) const { g_strfreev(strings); }
};

template <typename T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;
using GErrorPtr = std::unique_ptr<GError, GErrorFree>;
template <typename T>
using GFreePtr = std::unique_ptr<T, GFree>;
using GCharPtr = GFreePtr<gchar>;
using GBytesPtr = std::unique_ptr<GBytes, GBytesUnref>;
using GStrvPtr = std::unique_ptr<gchar*, GStrvFree>;

// The text of a "transfer full" string, which it frees; "" for NULL.
inline std::string take_string(gchar* text) {
  const GCharPtr owned(text);
  return text != nullptr ? std::string(text) : std::string();
}

// Takes over the reference a "transfer full" call returned. A floating
// reference (a new GInitiallyUnowned) becomes ours instead of staying up for
// grabs by the next container.
template <typename T>
GObjectPtr<T> adopt(T* object) {
  if (object != nullptr && g_object_is_floating(object)) g_object_ref_sink(object);
  return GObjectPtr<T>(object);
}

// Adds a reference of our own to an object we only borrowed; sinks a floating
// one, which nobody else owns yet.
template <typename T>
GObjectPtr<T> retain(T* object) {
  if (object != nullptr) g_object_ref_sink(object);
  return GObjectPtr<T>(object);
}

// A GError** argument that fills `target` when the full expression ends (so
// read the error in the next statement, not in the same expression):
//   if (!g_app_info_launch_default_for_uri(uri, nullptr, out(error))) use(error->message);
class GErrorOut {
 public:
  explicit GErrorOut(GErrorPtr& target) : target_(target) {}
  ~GErrorOut() {
    if (error_ != nullptr) target_.reset(error_);
  }
  GErrorOut(const GErrorOut&) = delete;
  GErrorOut& operator=(const GErrorOut&) = delete;
  operator GError**() && { return &error_; }

 private:
  GErrorPtr& target_;
  GError* error_ = nullptr;
};

inline GErrorOut out(GErrorPtr& target) {
  target.reset();
  return GErrorOut(target);
}

}  // namespace veltra
