#include "desktop_host/first_screen_shot.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstring>
#include <utility>

#include "desktop_host/host_log.h"
#include "veltra/gobject_ptr.h"

namespace tavik::desktop_host {

namespace {

// How often the page is asked whether it shows a screen.
constexpr guint kLookIntervalMs = 250;

// The id of the screen the page shows, after two animation frames (so the
// screen has been painted), or "" while it shows none.
constexpr const char* kShownScreenScript =
    "return await new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(() => {"
    "  const screen = document.querySelector('#main [id^=\"screen-\"]');"
    "  done(screen ? screen.id : '');"
    "})));";

// Whether the picture holds more than one colour: a window whose page has not
// been painted yet is one flat colour.
bool has_drawing(GdkPixbuf* picture) {
  const int width = gdk_pixbuf_get_width(picture);
  const int height = gdk_pixbuf_get_height(picture);
  const int stride = gdk_pixbuf_get_rowstride(picture);
  const int bytes = gdk_pixbuf_get_n_channels(picture) * gdk_pixbuf_get_bits_per_sample(picture) / 8;
  const guchar* pixels = gdk_pixbuf_read_pixels(picture);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (std::memcmp(pixels + y * stride + x * bytes, pixels, bytes) != 0) return true;
    }
  }
  return false;
}

}  // namespace

FirstScreenShot::FirstScreenShot(WebKitWebView* view, GtkWidget* window, std::filesystem::path file,
                                 std::function<void()> kept)
    : view_(view),
      window_(window),
      file_(std::move(file)),
      kept_(std::move(kept)),
      self_(std::make_shared<FirstScreenShot*>(this)) {}

FirstScreenShot::~FirstScreenShot() {
  *self_ = nullptr;
  if (timer_ != 0) g_source_remove(timer_);
}

void FirstScreenShot::start() {
  if (done_ || timer_ != 0) return;
  timer_ = g_timeout_add(
      kLookIntervalMs,
      +[](gpointer data) -> gboolean {
        static_cast<FirstScreenShot*>(data)->look();
        return G_SOURCE_CONTINUE;
      },
      this);
}

void FirstScreenShot::look() {
  if (looking_ || done_) return;
  looking_ = true;
  auto* self = new std::shared_ptr<FirstScreenShot*>(self_);
  webkit_web_view_call_async_javascript_function(
      view_, kShownScreenScript, -1, nullptr, nullptr, nullptr, nullptr,
      [](GObject* view, GAsyncResult* result, gpointer data) {
        std::unique_ptr<std::shared_ptr<FirstScreenShot*>> self(
            static_cast<std::shared_ptr<FirstScreenShot*>*>(data));
        veltra::GErrorPtr error;
        JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result,
                                                                                veltra::out(error));
        std::string screen_id;
        if (value != nullptr) {
          if (jsc_value_is_string(value)) {
            char* text = jsc_value_to_string(value);
            screen_id = text;
            g_free(text);
          }
          g_object_unref(value);
        }
        FirstScreenShot* shot = **self;
        if (shot == nullptr) return;
        shot->looking_ = false;
        if (!screen_id.empty()) shot->shown(screen_id);
      },
      self);
}

void FirstScreenShot::shown(const std::string& screen_id) {
  GdkWindow* surface = gtk_widget_get_window(window_);
  if (surface == nullptr || !gtk_widget_get_mapped(window_)) return;
  GdkPixbuf* picture = gdk_pixbuf_get_from_window(surface, 0, 0, gdk_window_get_width(surface),
                                                  gdk_window_get_height(surface));
  if (picture == nullptr) {
    host_log()->warn("first screen {}: the window's pixels cannot be read on this display", screen_id);
    return;
  }
  const bool drawn = has_drawing(picture);
  veltra::GErrorPtr error;
  const bool saved = drawn && gdk_pixbuf_save(picture, file_.c_str(), "png", veltra::out(error), nullptr);
  g_object_unref(picture);
  if (!drawn) return;  // not painted yet: the next look tries again
  if (!saved) {
    host_log()->error("first screen {}: cannot write {}: {}", screen_id, file_.string(),
                      error != nullptr ? error->message : "unknown error");
  } else {
    host_log()->info("first screen painted: {} (kept in {})", screen_id, file_.string());
  }
  done_ = true;
  if (timer_ != 0) {
    g_source_remove(timer_);
    timer_ = 0;
  }
  kept_();
}

}  // namespace tavik::desktop_host
