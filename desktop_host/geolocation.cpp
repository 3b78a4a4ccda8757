#include "desktop_host/geolocation.h"

#include "config/app_config.h"
#include "desktop_host/navigation_filter.h"
#include "veltra/geolocation_grant.h"

namespace tavik::desktop_host {

namespace {

gboolean on_permission_request(WebKitWebView* view, WebKitPermissionRequest* request, gpointer) {
  if (!WEBKIT_IS_GEOLOCATION_PERMISSION_REQUEST(request)) return FALSE;
  const char* uri = webkit_web_view_get_uri(view);
  if (geolocation_allowed(uri != nullptr ? uri : "", veltra::geolocation_granted())) {
    webkit_permission_request_allow(request);
  } else {
    webkit_permission_request_deny(request);
  }
  return TRUE;
}

// The engine starts its position source when a request was allowed, and
// again for a later request of the same page, which the engine no longer
// asks about: without a grant now, the source fails at once.
gboolean on_start(WebKitGeolocationManager* manager, gpointer data) {
  if (!veltra::geolocation_granted()) {
    webkit_geolocation_manager_failed(manager, "no position request is running");
    return TRUE;
  }
  const auto* test_position = static_cast<const DevicePosition*>(data);
  if (test_position == nullptr) return FALSE;  // the engine's GeoClue client
  WebKitGeolocationPosition* position =
      webkit_geolocation_position_new(test_position->latitude, test_position->longitude, 10.0);
  webkit_geolocation_manager_update_position(manager, position);
  webkit_geolocation_position_free(position);
  return TRUE;
}

}  // namespace

void apply_test_position_from_config(Config& config) {
  const auto& position = config::app_config().services.test_position;
  if (!position) return;
  config.test_position = DevicePosition{position->latitude, position->longitude};
}

void answer_geolocation(WebKitWebContext* context, WebKitWebView* view,
                        const std::optional<DevicePosition>& test_position) {
  g_signal_connect(view, "permission-request", G_CALLBACK(on_permission_request), nullptr);
  WebKitGeolocationManager* manager = webkit_web_context_get_geolocation_manager(context);
  // The position lives as long as the context, whose signal this is.
  auto* position = test_position ? new DevicePosition(*test_position) : nullptr;
  g_signal_connect_data(
      manager, "start", G_CALLBACK(on_start), position,
      +[](gpointer data, GClosure*) { delete static_cast<DevicePosition*>(data); }, GConnectFlags{});
}

bool geolocation_allowed(std::string_view page_uri, bool granted) {
  return granted && NavigationFilter::main_frame_may_show(page_uri);
}

}  // namespace tavik::desktop_host
