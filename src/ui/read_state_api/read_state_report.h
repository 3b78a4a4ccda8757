#pragma once
// Telling the server how far the user has read a chat, and for a direct
// message how far the peer may see it read. A report is claimed before it
// is sent, so two reports of one chat never overlap unless the later one
// reaches further; a mark rises only after a 2xx answer, so a failed report
// goes again with the next call. These requests write only their own marks
// and the response gate's notice state. Main thread only.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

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

// What the groups side knows about channels, installed once for the process.
struct ChannelVisibilityServices {
  // The group id and channel key of a group channel chat id; none for any
  // other chat. While empty, a report without a group id asks with none.
  std::function<std::optional<std::pair<std::string, std::string>>(std::string_view chat_id)>
      split_channel_chat_id;
  // Whether the signed-in member may see a chat of a group (the group id may
  // be empty). While empty, every chat is visible.
  std::function<bool(std::string_view group_id, std::string_view chat_id)> can_view_channel;
};
void install_channel_visibility_services(ChannelVisibilityServices services);
const ChannelVisibilityServices& channel_visibility_services();

// POST /v1/me/read-state/{chat}, and for a peer DM afterwards
// POST /v1/dm/messages/{N}/read-highwater. Ids below 1 send nothing, and
// neither does a chat the member may not see: its group is the given one
// when not blank, else the one its chat id names.
veltra::Task<void> report_read_state(std::string group_id, std::string chat_id, std::int64_t message_id);

}  // namespace tavik::api
