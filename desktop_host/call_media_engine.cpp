/*
 * Translates the "calls" configuration and one environment variable into the options the media
 * engine takes.
 */
#include "desktop_host/call_media_engine.h"

#include <cstdlib>

namespace tavik::desktop_host {

call_webrtc_native::EngineOptions call_media_options(const config::CallsConfig& calls) {
  using call_webrtc_native::CaptureMode;
  call_webrtc_native::EngineOptions options;
  // There is no default branch, so a value outside the three would leave the engine's own default
  // capture in place.
  switch (calls.capture) {
    case config::CallCapture::Devices:
      options.capture = CaptureMode::Devices;
      break;
    case config::CallCapture::DevicesOrTest:
      options.capture = CaptureMode::DevicesOrTest;
      break;
    case config::CallCapture::Test:
      options.capture = CaptureMode::Test;
      break;
  }
  options.ice_local_addresses = calls.ice_local_addresses;
  // An unset variable leaves stats_path as constructed; a set but empty one assigns an empty path.
  if (const char* path = std::getenv("TAVIK_CALL_STATS"); path != nullptr) options.stats_path = path;
  return options;
}

}  // namespace tavik::desktop_host
