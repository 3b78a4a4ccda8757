/*
 * Creates a channel on the service, with retries, and then settles the local traces of it. A
 * trimmed and lower-cased key admits one running create per group and name; a second one gives up
 * its placeholder and leaves the outcome to the first. Success puts the service's record into the
 * cache, while failure after the last attempt removes the placeholder and, unless the create is
 * quiet, sets a notice.
 */
#include "src/ui/chat_list/channel_service/channel_creation.h"

#include <glib.h>

#include <memory>
#include <mutex>
#include <set>
#include <utility>

#include "src/models/ascii_case.h"
#include "src/models/white_space.h"
#include "src/ui/chat_list/chat_list_stores/channel_lookup.h"
#include "src/ui/chat_list/chat_list_stores/channel_stores.h"
#include "src/ui/chat_list/group_channels_cache/group_channels_cache.h"
#include "src/ui/group_notices/channel_creation_notice.h"
#include "src/ui/groups_api/channel_writes.h"
#include "src/ui/state/identity/session_tasks.h"
#include "src/ui/state/role_sync/role_definition_sync.h"
#include "veltra/gobject_ptr.h"
#include "veltra/logging.h"
#include "veltra/spawn.h"
#include "veltra/time.h"

namespace tavik::channel_service {

namespace {

// The creates running now, in the whole process. Held for one insert or one
// removal only.
struct InFlight {
  std::mutex lock;
  std::set<std::string, std::less<>> keys;
};

// A function-local static is built on first use, and its initialisation is thread-safe.
InFlight& in_flight() {
  static InFlight set;
  return set;
}

// False when the key is already held. Testing and inserting under one lock keeps two callers from
// both being admitted.
bool begin_create(const std::string& key) {
  std::lock_guard guard(in_flight().lock);
  return in_flight().keys.insert(key).second;
}

void end_create(const std::string& key) {
  std::lock_guard guard(in_flight().lock);
  in_flight().keys.erase(key);
}

// g_utf8_strdown needs valid UTF-8, so other bytes fall back to ASCII lowering and still give a
// usable key.
std::string unicode_lower(std::string_view text) {
  if (!g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr))
    return models::ascii_lower(text);
  const veltra::GCharPtr lower(g_utf8_strdown(text.data(), static_cast<gssize>(text.size())));
  return lower ? std::string(lower.get()) : models::ascii_lower(text);
}

}  // namespace

// The name is lower-cased but the group id is not: " grp-garden " with "Seed-Swap" gives
// "grp-garden::seed-swap".
std::string channel_create_inflight_key(std::string_view group_id, std::string_view name) {
  return std::string(models::trim_white_space(group_id)) +
         "::" + unicode_lower(models::trim_white_space(name));
}

void clear_pending_channel_create(const std::optional<std::string>& pending_key) {
  if (pending_key) chat_list::remove_local_channel_key(*pending_key);
}

// Removes the name from each category it is listed in, ignoring outer spaces and ASCII case. A
// category left empty stays, and nothing is saved when no name matched.
void forget_added_channel(std::string_view group_id, std::string_view name) {
  const std::string_view wanted = models::trim_white_space(name);
  chat_list::TextListMap added = chat_list::load_added_channels(group_id);
  std::size_t removed = 0;
  for (auto& [category, names] : added) {
    removed += std::erase_if(names, [&](const std::string& listed) {
      return models::ascii_equal_ignoring_case(models::trim_white_space(listed), wanted);
    });
  }
  if (removed > 0) chat_list::save_added_channels(group_id, added);
}

veltra::Task<bool> create_group_channel(ChannelCreate create) {
  auto log = veltra::log::logger("channel_service");
  const std::string group_id(models::trim_white_space(create.group_id));
  const std::string name(models::trim_white_space(create.name));
  std::string category(models::trim_white_space(create.category));
  if (category.empty()) category = "Channels";

  // Refused before a key is taken, so there is nothing to release, but the placeholder still has
  // to go.
  if (group_id.empty() || name.empty() || chat_list::is_welcome_lobby_slug(name)) {
    clear_pending_channel_create(create.pending_key);
    co_return false;
  }
  const std::string key = channel_create_inflight_key(group_id, name);
  if (!begin_create(key)) {
    // The running create of this channel decides what becomes of it.
    clear_pending_channel_create(create.pending_key);
    co_return false;
  }

  std::optional<wire::ChannelRecord> created;
  // The wait comes before the attempt, so the last failure ends the loop without a further delay.
  // A zero entry means an attempt at once.
  for (std::size_t attempt = 0; attempt < role_sync::kRoleSyncRetryDelaysMs.size(); ++attempt) {
    const std::int64_t delay = role_sync::kRoleSyncRetryDelaysMs[attempt];
    if (delay > 0) co_await veltra::sleep(delay);
    auto answer = co_await groups_api::create_channel_request(group_id, category, name);
    if (answer) {
      created = std::move(*answer);
      break;
    }
    log->warn(
        "channel-create: POST /v1/groups/<gid>/channels failed; will retry group_id={} channel={} attempt={}",
        group_id, name, attempt);
  }
  // Reached after success and after the last failure alike; while the key is held, the same name
  // in this group cannot be created again.
  end_create(key);

  if (created) {
    // The service's record is cached before the placeholder is removed, so the channel is known
    // locally throughout.
    chat_list::put_cached_channel(group_id, *created);
    if (create.pending_key) {
      clear_pending_channel_create(create.pending_key);
      forget_added_channel(group_id, name);
    }
    co_return true;
  }
  log->error(
      "channel-create: retries exhausted \u2014 the gateway holds NO row for this channel, so it stays "
      "device-local and unverifiable group_id={} channel={}",
      group_id, name);
  clear_pending_channel_create(create.pending_key);
  // Without a pending key the stored lists are left as they are.
  if (create.pending_key) forget_added_channel(group_id, name);
  if (!create.quiet) {
    group_notices::CHANNEL_CREATION_NOTICE.set(group_notices::ChannelCreationNotice{
        "Couldn\u2019t create channel", "\u201c" + name +
                                            "\u201d was not saved to the server, so it is not a real channel "
                                            "yet. Check your connection and add "
                                            "it again."});
  }
  co_return false;
}

// The result is dropped here; a caller that needs it awaits create_group_channel. The lambda is
// mutable so that it can move its own copy of the request on.
void create_channel_task(ChannelCreate create) {
  identity::spawn_for_session([create = std::move(create)]() mutable -> veltra::Task<void> {
    co_await create_group_channel(std::move(create));
  });
}

}  // namespace tavik::channel_service
