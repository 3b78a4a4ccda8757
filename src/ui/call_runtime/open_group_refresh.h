#pragma once
// The refresh of the open group after a reconnect: its channel list, its
// configuration and its members, one after the other. A failed fetch is
// skipped and the next one runs. Main thread only.

#include <expected>
#include <functional>
#include <string>
#include <vector>

#include "src/ui/chat_messages_api/api_error.h"
#include "veltra/task.h"
#include "wire/proto/channel_record.pb.h"
#include "wire/proto/group_frames.pb.h"

namespace tavik::call_runtime {

// The three fetches; tests pass their own.
struct OpenGroupFetches {
  std::function<veltra::Task<std::expected<std::vector<wire::ChannelRecord>, api::ApiError>>(std::string)>
      channels;
  std::function<veltra::Task<std::expected<wire::GroupConfigSnapshot, api::ApiError>>(std::string)> config;
  std::function<veltra::Task<bool>(std::string)> members;
};

// The service's own requests.
OpenGroupFetches service_group_fetches();

// What a reconnect uses: the service's requests unless a test installed its
// own. Process-wide, like a port; the sign-out reset leaves it.
OpenGroupFetches open_group_fetches();

namespace testing {
// Empty members fall back to the service's requests.
void install_open_group_fetches(OpenGroupFetches fetches);
}  // namespace testing

// The channel list replaces the group's GROUP_CHANNELS_CACHE entry; the
// configuration is applied to the group state; the members are not used.
veltra::Task<void> refresh_open_group(std::string group_id, OpenGroupFetches fetches);

}  // namespace tavik::call_runtime
