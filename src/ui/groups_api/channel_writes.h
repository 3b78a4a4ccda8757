#pragma once
// Writes to one channel of a group: delete, rename, move, create, archive.
// Ids go into paths through format_path, so an empty or odd id is refused
// before anything is sent. Main thread only.

#include <cstdint>
#include <expected>
#include <string>

#include "src/ui/chat_messages_api/api_error.h"
#include "veltra/task.h"
#include "wire/proto/channel_record.pb.h"

namespace tavik::groups_api {

enum class ChannelDeleteOutcome : std::uint8_t { Deleted, ArchiveOnly, Failed };

// DELETE /v1/channels/{id}. A refusal whose JSON "error" is
// "channel_archive_only" is ArchiveOnly; every other refusal, a refused id
// and a network failure are Failed (logged).
veltra::Task<ChannelDeleteOutcome> delete_group_channel(std::string channel_id);

// PATCH /v1/channels/{id} carrying only the name; the renamed record.
veltra::Task<std::expected<wire::ChannelRecord, api::ApiError>> rename_group_channel(std::string channel_id,
                                                                                     std::string name);

// PATCH /v1/channels/{id} carrying only the display order, 0 included.
veltra::Task<std::expected<wire::ChannelRecord, api::ApiError>> move_group_channel(
    std::string channel_id, std::int32_t display_order);

// POST /v1/groups/{group}/channels with {1: name, 2: category}; the record.
veltra::Task<std::expected<wire::ChannelRecord, api::ApiError>> create_channel_request(std::string group_id,
                                                                                       std::string category,
                                                                                       std::string name);

// POST /v1/groups/{group}/channels/{channel}/archive; refused while a Law
// Enforcement inspection runs.
veltra::Task<std::expected<void, api::ApiError>> archive_group_channel(std::string group_id,
                                                                       std::string channel_id);

}  // namespace tavik::groups_api
