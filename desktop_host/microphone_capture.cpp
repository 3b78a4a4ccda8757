/*
 * Switches on media streams and answers the view's permission signal. The handler reads the page
 * address and the requested kinds from the engine, and capture_allowed decides from these plain
 * values, so the rule can be tested without a view.
 */
#include "desktop_host/microphone_capture.h"

#include "desktop_host/navigation_filter.h"

namespace tavik::desktop_host {

namespace {

gboolean on_permission_request(WebKitWebView* view, WebKitPermissionRequest* request, gpointer) {
  if (WEBKIT_IS_USER_MEDIA_PERMISSION_REQUEST(request)) {
    auto* media = WEBKIT_USER_MEDIA_PERMISSION_REQUEST(request);
    // The address can be null before a page is loaded; the empty string put in its place is no
    // full URL and is refused.
    const char* uri = webkit_web_view_get_uri(view);
    const bool allowed =
        capture_allowed(uri != nullptr ? uri : "", webkit_user_media_permission_is_for_audio_device(media),
                        webkit_user_media_permission_is_for_video_device(media),
                        webkit_user_media_permission_is_for_display_device(media));
    if (allowed) {
      webkit_permission_request_allow(request);
    } else {
      webkit_permission_request_deny(request);
    }
    // TRUE tells the engine that the request is answered; FALSE below leaves it to the default
    // handler.
    return TRUE;
  }
  if (WEBKIT_IS_DEVICE_INFO_PERMISSION_REQUEST(request)) {
    webkit_permission_request_deny(request);
    return TRUE;
  }
  return FALSE;
}

}  // namespace

bool capture_allowed(std::string_view page_uri, bool audio, bool video, bool display) {
  // A request for audio and video together is refused whole, not cut down to audio.
  return audio && !video && !display && NavigationFilter::main_frame_may_show(page_uri);
}

void enable_microphone_capture(WebKitSettings* settings, bool) {
  webkit_settings_set_enable_media_stream(settings, TRUE);
}

void answer_capture_permissions(WebKitWebView* view) {
  g_signal_connect(view, "permission-request", G_CALLBACK(on_permission_request), nullptr);
}

}  // namespace tavik::desktop_host
