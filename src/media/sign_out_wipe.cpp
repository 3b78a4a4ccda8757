#include "src/media/sign_out_wipe.h"

#include <glib.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <system_error>

#include "client_store/store_map.h"
#include "src/media/media_blob.h"
#include "src/ui/archives/archive_bodies.h"
#include "src/ui/chat_export/chat_export.h"
#include "src/ui/state/active_chat/active_chat_reset.h"
#include "src/ui/state/le_inspect_data/le_inspect_data.h"
#include "src/ui/state/media_cache/media_cache.h"
#include "veltra/logging.h"
#include "veltra/main_thread.h"
#include "veltra/vdom/document.h"
#include "veltra/vdom/global_signal.h"
#include "veltra/web_engine_data.h"
#include "wire/outbound_frames.h"

namespace tavik::media {

namespace {

constexpr std::string_view kAccountDataPrefix = "app.";
// Device facts and what forget_me_cache already removed.
constexpr std::string_view kDeviceIdKey = "app.chat.device_id";
constexpr std::string_view kDeviceTzPrefix = "app.chat.device_tz";
constexpr std::string_view kMeCacheKey = "app.chat.me";
constexpr std::string_view kProfileFieldsPrefix = "app.profile.fields";
// Exports of the signed-out account must not resume for the next one.
constexpr std::string_view kChatExportPrefix = "chat.export.";
constexpr std::string_view kAdsOverrideKey = "app_chat_ads_enabled_override";

constexpr const char* kCacheFolders[] = {"app_partial_downloads", "app_media_byte_cache"};

// The media caches, and the picked files of the attachment staging and the
// outbox: with the outbox gone nothing points at them any more. The file
// viewer's in-page caches hold the last account's files too. First the
// page's downloads and its players stop fetching the account's media, so
// that nothing of it reaches the web engine's cache after its clear.
constexpr std::string_view kDeleteMediaDatabasesScript =
    "try { if (window.__app_resumable_dl) window.__app_resumable_dl.cancelAll(); } catch (_) {}\n"
    "window.__app_media_copies_in_use = undefined;\n"
    "try { for (const m of document.querySelectorAll('video, audio')) { m.pause(); m.removeAttribute('src'); "
    "m.load(); } } catch (_) {}\n"
    "try { indexedDB.deleteDatabase('app-media-cache'); } catch (_) {}\n"
    "try { indexedDB.deleteDatabase('app-partial-downloads'); } catch (_) {}\n"
    "try { indexedDB.deleteDatabase('app-chat-attach-raw'); } catch (_) {}\n"
    "try { indexedDB.deleteDatabase('app-chat-outbox-media'); } catch (_) {}\n"
    "try { for (const u of Object.values(window.__appPdfCache || {})) URL.revokeObjectURL(u); } catch (_) "
    "{}\n"
    "window.__appZipCache = undefined; window.__appLibArchive = undefined; window.__appPdfCache = "
    "undefined;\n";

bool survives_wipe(std::string_view key) {
  return key == kDeviceIdKey || key.starts_with(kDeviceTzPrefix) || key == kMeCacheKey ||
         key.starts_with(kProfileFieldsPrefix);
}

void delete_page_media_databases() {
  if (!veltra::DocumentInstallation::current()) return;
  // Only the effect matters; the handle is dropped, and with it any error.
  veltra::evaluate(kDeleteMediaDatabasesScript);
}

}  // namespace

std::filesystem::path media_cache_root() {
  if (const char* env = std::getenv("TAVIK_CACHE_DIR"); env && *env) return env;
  return std::filesystem::path(g_get_user_cache_dir()) / "tavik-chat";
}

void remove_media_cache_folders(const std::filesystem::path& root) {
  for (const char* name : kCacheFolders) {
    std::error_code ec;
    std::filesystem::remove_all(root / name, ec);
    if (ec)
      veltra::log::logger("media")->warn("sign-out: cannot remove {}: {}", (root / name).string(),
                                         ec.message());
  }
}

void sign_out_wipe() {
  veltra::assert_main_thread("sign_out_wipe");
  for (const std::string& key : app_client_store::keys_with_prefix(kAccountDataPrefix)) {
    if (!survives_wipe(key)) app_client_store::remove_value(key);
  }
  for (const std::string& key : app_client_store::keys_with_prefix(kChatExportPrefix)) {
    app_client_store::remove_value(key);
  }
  app_client_store::remove_value(kAdsOverrideKey);
  // Every picture shown from the cache re-renders from its network address.
  media_cache::MEDIA_BLOB_URLS.set({});
  media_cache::bump_all_media_generations();
  app::reset_active_chat_state();
  delete_page_media_databases();
  veltra::clear_web_engine_data();
  remove_media_cache_folders(media_cache_root());
  archives::remove_archive_bodies(archives::archive_body_folder());
  // Decoded clips: this program's (their players went with the account's
  // screens) and any a crash left.
  remove_media_blobs(app_media_bridge_dir());
  remove_media_blob_leftovers(app_media_bridge_root());
  // A running export stops at its next step and touches nothing after.
  chat_export::EXPORT_EPOCH.fetch_add(1, std::memory_order_acq_rel);
  le_inspect_data::clear_le_inspect_data();
  veltra::reset_all_global_signals();
  wire::close_realtime_channel();
}

}  // namespace tavik::media
