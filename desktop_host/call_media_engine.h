#pragma once
// The call media engine the program installs: GStreamer peers behind the call
// script's protocol (src/ui/call_webrtc_native), with the capture and the ICE
// addresses the configuration's "calls" section asks for, and the call
// statistics log's file from TAVIK_CALL_STATS (unset or empty: no log).

#include "config/app_config.h"
#include "src/ui/call_webrtc_native/native_call_media.h"

namespace tavik::desktop_host {

call_webrtc_native::EngineOptions call_media_options(const config::CallsConfig& calls);

}  // namespace tavik::desktop_host
