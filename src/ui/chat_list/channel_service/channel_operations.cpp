/*
 * Sends a group's delete, rename and move requests to the service and brings the local channel
 * stores in line with the answers. A delete branches on its outcome: drop the cached records,
 * archive the name, or put the name back into the stored layout. A rename first resolves the name
 * to an id through the cache and a fresh list, then stores the renamed record. The configuration
 * push goes through an installed hook, which may be empty.
 */
#include "src/ui/chat_list/channel_service/channel_operations.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "src/models/ascii_case.h"
#include "src/models/white_space.h"
#include "src/ui/chat_list/chat_list_stores/channel_stores.h"
#include "src/ui/chat_list/group_channels_cache/group_channels_cache.h"
#include "src/ui/groups_api/channel_writes.h"
#include "src/ui/groups_api/group_channels.h"
#include "src/ui/state/toast/toast.h"
#include "veltra/hook_registry.h"

namespace tavik::channel_service {

namespace {

// The function-local static is built on first call, so the hooks can be reached even from code
// that runs before main.
ChannelServiceHooks& hooks() {
  static ChannelServiceHooks installed;
  return installed;
}

// Folds ASCII letters alone: " General" matches "general", but "É" does not match "é". The
// creation's in-flight key folds full Unicode, so the two comparisons are not interchangeable.
bool same_name(std::string_view a, std::string_view b) {
  return models::ascii_equal_ignoring_case(models::trim_white_space(a), models::trim_white_space(b));
}

// The first record of that name decides. If its channel_uuid is blank the result is none, and
// later records of the same name are not looked at.
std::optional<std::string> id_by_name(const google::protobuf::RepeatedPtrField<wire::ChannelRecord>& records,
                                      std::string_view name) {
  for (const wire::ChannelRecord& record : records) {
    if (!same_name(record.name(), name)) continue;
    const std::string id(models::trim_white_space(record.channel_uuid()));
    if (!id.empty()) return id;
    return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

// Replaces the whole set; passing an empty one turns the push off again.
void install_channel_service_hooks(ChannelServiceHooks installed) { hooks() = std::move(installed); }

VELTRA_REGISTER_HOOKS(ChannelServiceHooks, &hooks(), push_group_config);

// Takes the request by value because the answer may come long after the caller has returned. The
// service is addressed by channel_id, the cache is searched by channel_uuid.
veltra::Task<void> delete_channel_task(DeleteRequest request) {
  const groups_api::ChannelDeleteOutcome outcome =
      co_await groups_api::delete_group_channel(request.channel_id);
  switch (outcome) {
    case groups_api::ChannelDeleteOutcome::Deleted:
      chat_list::GROUP_CHANNELS_CACHE.with_mut([&](chat_list::GroupChannelsCacheMap& cache) {
        auto it = cache.mutable_entries()->find(request.group_id);
        // Looks the group up without inserting it, so a group that has no cache entry does not
        // gain an empty one.
        if (it == cache.mutable_entries()->end()) return;
        auto* entries = it->second.mutable_entries();
        entries->erase(std::remove_if(entries->begin(), entries->end(),
                                      [&](const wire::ChannelRecord& r) {
                                        return r.channel_uuid() == request.channel_uuid;
                                      }),
                       entries->end());
      });
      co_return;
    case groups_api::ChannelDeleteOutcome::ArchiveOnly: {
      chat_list::ARCHIVED_CHANNELS.with_mut([&](chat_list::TextListMap& archived) {
        auto& names = archived[request.group_id];
        // Compared ignoring ASCII case, so with "OLD" archived, "old" is not added a second time.
        if (std::ranges::none_of(names, [&](const std::string& n) {
              return models::ascii_equal_ignoring_case(n, request.name);
            }))
          names.push_back(request.name);
      });
      (void)co_await groups_api::archive_group_channel(request.group_id, request.channel_id);
      // The push comes after the archive request was answered, whatever the answer. The hook is
      // read after that wait, so it is the one installed by then.
      if (hooks().push_group_config) hooks().push_group_config(request.group_id);
      toast::show_toast(kArchiveOnlyToast);
      co_return;
    }
    case groups_api::ChannelDeleteOutcome::Failed: {
      // Reads the stored layout now, after the wait, so changes saved while the delete was running
      // are kept.
      chat_list::TextListMap added = chat_list::load_added_channels(request.group_id);
      auto& names = added[request.category];
      // An exact comparison: "General" and "general" count as two names here. The restored name
      // goes to the end of its category, not to its former place.
      if (std::ranges::find(names, request.name) == names.end()) names.push_back(request.name);
      chat_list::save_added_channels(request.group_id, added);
      toast::show_toast(kDeleteFailedToast);
      co_return;
    }
  }
}

veltra::Task<RenameOutcome> rename_channel(std::string group_id, std::string old_name, std::string new_name) {
  std::optional<std::string> id;
  {
    // The cache reference stays inside this block because the cache may change during the wait
    // that follows; just the copied id is carried over it.
    const auto& cache = chat_list::GROUP_CHANNELS_CACHE.peek().entries();
    if (auto it = cache.find(group_id); it != cache.end()) id = id_by_name(it->second.entries(), old_name);
  }
  auto listed = co_await groups_api::list_all_group_channels_bounded(group_id);
  if (listed) {
    chat_list::ChannelRecordsList list;
    for (auto& record : *listed) *list.add_entries() = std::move(record);
    // The id from the fresh list wins over the cached one. If the list lacks the name, the cached
    // id stays in use. The lookup has to come before the list is moved into the cache.
    if (auto fetched = id_by_name(list.entries(), old_name)) id = fetched;
    chat_list::GROUP_CHANNELS_CACHE.with_mut([&](chat_list::GroupChannelsCacheMap& cache) {
      (*cache.mutable_entries())[group_id] = std::move(list);
    });
  }
  // Reached without an id when neither source knew the name; no rename request has been sent then,
  // though the cache may already hold the fresh list.
  if (!id) co_return RenameOutcome::NotFound;
  auto renamed = co_await groups_api::rename_group_channel(*id, std::move(new_name));
  if (!renamed) co_return RenameOutcome::Failed;
  chat_list::put_cached_channel(group_id, *renamed);
  co_return RenameOutcome::Renamed;
}

veltra::Task<void> move_channel_task(std::string channel_id, std::int32_t display_order) {
  (void)co_await groups_api::move_group_channel(std::move(channel_id), display_order);
}

}  // namespace tavik::channel_service
