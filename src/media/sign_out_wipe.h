#pragma once
// Wiping one account's local data from this device, so that the next account
// starts clean. Main thread only; never fails.

#include <filesystem>

namespace tavik::media {

// In order:
// 1. removes every store key beginning "app." except the device id
//    ("app.chat.device_id"), the device time-zone keys ("app.chat.device_tz"),
//    the cached account record ("app.chat.me") and the profile fields
//    ("app.profile.fields"), every key beginning "chat.export." and the ads
//    override ("app_chat_ads_enabled_override");
// 2. empties the media cache's map of local copies and raises every media
//    generation, so pictures shown from the cache fall back to their
//    network addresses;
// 3. forgets the chat that was last open;
// 4. stops the page's downloads (they keep nothing) and its video and audio
//    players, deletes the page's media databases ("app-media-cache",
//    "app-partial-downloads", with their chunks) and its stores of picked files
//    ("app-chat-attach-raw", "app-chat-outbox-media"), and drops the file
//    viewer's in-page caches, by a page script whose errors are ignored (no
//    document installed: skipped);
//    asks the web engine to remove everything it keeps of the sites the page
//    reached: its memory and disk caches (where the pictures and files the
//    page loaded lie), cookies, storage and databases, and to clear its
//    caches again once the loads still running have ended (no engine data
//    installed: skipped);
// 5. removes the media cache folders under media_cache_root(), the
//    folder of the stored archives' messages (archive_bodies.h), this
//    program's decoded clips and those a crashed program left
//    (media_blob.h);
// 6. raises EXPORT_EPOCH, so a running chat export stops at its next step,
//    and starts a new Law Enforcement inspection generation;
// 7. re-runs every global's initialiser, so each reads the wiped store and
//    the in-memory caches come back empty;
// 8. closes the realtime channel.
// Keys that do not begin with "app." (the session keys) are left alone:
// sign-out handles them itself.
void sign_out_wipe();

// Where the media caches keep their files: the user's cache folder followed
// by "tavik-chat", or $TAVIK_CACHE_DIR when set.
std::filesystem::path media_cache_root();

// Removes "app_partial_downloads" and "app_media_byte_cache" under `root`;
// a folder that is missing or cannot be removed is only logged.
void remove_media_cache_folders(const std::filesystem::path& root);

}  // namespace tavik::media
