/*
 * Sends read reports to the server without repeating ones that are done or under way. A report
 * passes the visibility check, then claims its id in each family it belongs to, is sent, and
 * releases the claim, raising the family's mark on success. Claims and marks are process-wide
 * state, and both claims are taken before the first wait.
 */
#include "src/ui/read_state_api/read_state_report.h"

#include <fmt/format.h>

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <utility>

#include "src/models/white_space.h"
#include "src/ui/chat_messages_api/request_pipeline.h"
#include "src/ui/chat_messages_api/service_urls.h"
#include "src/ui/chat_messages_api/uri_encoding.h"
#include "src/ui/read_state_api/peer_read_highwaters.h"
#include "src/ui/read_state_api/proto/read_state_records.pb.h"
#include "src/ui/state/le_mode/le_mode.h"
#include "veltra/hook_registry.h"
#include "veltra/time.h"
#include "veltra/vdom/global_state.h"

namespace tavik::api {

namespace {

using InFlight = std::map<std::string, std::set<std::int64_t>>;

// Ids being sent now, by chat. The two families are kept apart because one request can succeed
// while the other fails.
struct ReportState {
  InFlight read_state;
  InFlight dm_highwater;
};

veltra::GlobalState<ReportState> READ_STATE_REPORTS;
ReportState& reports() { return *READ_STATE_REPORTS; }

// Installed once for the process.
ChannelVisibilityServices& visibility_services() {
  // Built on the first call, so it exists whichever initialiser or caller comes first.
  static ChannelVisibilityServices services;
  return services;
}

bool is_visible(std::string_view given_group, const std::string& chat_id) {
  const ChannelVisibilityServices& services = visibility_services();
  // A given group wins once trimmed. Only a blank one is looked up from the chat id, and if that
  // names none, the check below is asked with an empty group.
  std::string group(models::trim_white_space(given_group));
  if (group.empty() && services.split_channel_chat_id) {
    if (auto parts = services.split_channel_chat_id(chat_id)) group = std::move(parts->first);
  }
  return !services.can_view_channel || services.can_view_channel(group, chat_id);
}

// One report family: its marks and its in-flight claims.
struct Family {
  // Both members are references to global state, so a Family kept in a coroutine frame sees
  // changes made by other reports while it waits.
  const veltra::GlobalSignal<ReportedMarks>& marks;
  InFlight& in_flight;
};

// Takes the id for sending unless a mark or a claim already reaches it. With 480 in flight, 470 is
// refused and 500 is accepted beside it. Reading the set's last element is valid because release
// removes a chat's set as soon as it is empty.
bool claim(const Family& family, const std::string& chat_id, std::int64_t message_id) {
  const auto& marks = family.marks.peek();
  if (auto mark = marks.find(chat_id); mark != marks.end() && mark->second >= message_id) return false;
  if (auto claimed = family.in_flight.find(chat_id);
      claimed != family.in_flight.end() && *claimed->second.rbegin() >= message_id) {
    return false;
  }
  family.in_flight[chat_id].insert(message_id);
  while (family.in_flight.size() > kMaxMarkedChats) family.in_flight.erase(family.in_flight.begin());
  return true;
}

// Gives up this id only, since a further-reaching report of the same chat may still be out: {480,
// 500} becomes {480} when 500 ends first. A late success of 480 then leaves the mark at 500. After
// a failure the mark stays as it was and the id can be claimed again.
void release(const Family& family, const std::string& chat_id, std::int64_t message_id, bool reported) {
  if (auto claimed = family.in_flight.find(chat_id); claimed != family.in_flight.end()) {
    claimed->second.erase(message_id);
    if (claimed->second.empty()) family.in_flight.erase(claimed);
  }
  if (reported)
    family.marks.with_mut([&](ReportedMarks& marks) { record_reported_mark(marks, chat_id, message_id); });
}

veltra::Task<bool> post(ApiCall call) {
  co_return (co_await send_for_status(std::move(call), ObserveSend::Yes)).has_value();
}

// The chat id is held by reference across the wait, so the caller must keep the string alive until
// the task ends; report_read_state does so in its own frame. A path that cannot be formed counts
// as a failed report.
veltra::Task<bool> send_read_state(const std::string& chat_id, std::int64_t message_id) {
  auto path = format_path("/v1/me/read-state/{}", {chat_id});
  if (!path) co_return false;
  nlohmann::json body{{"last_snowflake", message_id}, {"last_opened_at_ms", veltra::wall_clock_unix_ms()}};
  co_return co_await post(json_call(HttpMethod::Post, api_url(*path), body));
}

veltra::Task<bool> send_dm_highwater(const std::string& chat_id, std::int64_t message_id) {
  ReadHighwaterRequest body;
  body.set_chat_id(chat_id);
  co_return co_await post(protobuf_call(
      HttpMethod::Post, api_url(fmt::format("/v1/dm/messages/{}/read-highwater", message_id)), body));
}

}  // namespace

void install_channel_visibility_services(ChannelVisibilityServices services) {
  visibility_services() = std::move(services);
}

const ChannelVisibilityServices& channel_visibility_services() { return visibility_services(); }

VELTRA_REGISTER_HOOKS(ChannelVisibilityServices, &visibility_services(), split_channel_chat_id,
                      can_view_channel);

// The strings are taken by value because they are used after the waits.
veltra::Task<void> report_read_state(std::string group_id, std::string chat_id, std::int64_t message_id) {
  // While an inspection runs nothing is reported; the mark goes out with the
  // next report after it.
  if (message_id < 1 || le_mode::le_writes_refused()) co_return;
  auto& state = reports();
  // Checked before claiming, so a hidden chat leaves neither claim nor mark.
  if (!is_visible(group_id, chat_id)) co_return;

  const Family read_state{READ_STATE_MARKS, state.read_state};
  const Family dm_highwater{DM_READ_HIGHWATER_MARKS, state.dm_highwater};
  const bool read_claimed = claim(read_state, chat_id, message_id);
  // Claimed before the first request is awaited: a second call with the same id during that wait
  // then sends neither report.
  const bool dm_claimed = is_peer_dm_chat_id(chat_id) && claim(dm_highwater, chat_id, message_id);

  if (read_claimed) {
    const bool reported = co_await send_read_state(chat_id, message_id);
    release(read_state, chat_id, message_id, reported);
  }
  // Does not depend on how the read-state request ended; each family settles its own result.
  if (dm_claimed) {
    const bool reported = co_await send_dm_highwater(chat_id, message_id);
    release(dm_highwater, chat_id, message_id, reported);
  }
}

}  // namespace tavik::api
