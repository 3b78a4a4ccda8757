#pragma once
// One DM channel of the signed-in account as the server lists it (the
// dm_channels of GET /v1/me/dm-channels); the record and its decoder live in
// models, shared with the inspected account's list.

#include "src/models/dm_channel_summary.h"

namespace tavik::dm_channels_api {

using models::DmChannelSummary;
using models::parse_dm_channel_list;

}  // namespace tavik::dm_channels_api
