#pragma once
// Telling the server how far the user has read a chat, and for a direct
// message how far the peer may see it read. A report is claimed before it
// is sent, so two reports of one chat never overlap unless the later one
// reaches further; a mark rises only after a 2xx answer, so a failed report
// goes again with the next call. These requests write only their own marks
// and the response gate's notice state. Main thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "src/ui/read_state_api/reported_marks.h"
#include "veltra/task.h"
#include "veltra/vdom/global_signal.h"

namespace tavik::api {

namespace detail {
inline ReportedMarks no_marks() { return {}; }
}  // namespace detail

// Chat id -> the highest message id reported; in memory only.
inline veltra::GlobalSignal<ReportedMarks> READ_STATE_MARKS{detail::no_marks};
inline veltra::GlobalSignal<ReportedMarks> DM_READ_HIGHWATER_MARKS{detail::no_marks};

// Whether the signed-in member may see a chat of a group (the group id may
// be empty). Installed by the groups side; until then every chat is visible.
using ChannelVisibility = std::function<bool(std::string_view group_id, std::string_view chat_id)>;
void set_channel_visibility_check(ChannelVisibility check);

// POST /v1/me/read-state/{chat}, and for a peer DM afterwards
// POST /v1/dm/messages/{N}/read-highwater. Ids below 1 send nothing.
veltra::Task<void> report_read_state(std::string group_id, std::string chat_id, std::int64_t message_id);

}  // namespace tavik::api
