// Arbitrary bytes as the Law Enforcement service's answers: the first byte
// picks one of the eleven inspect parts, the rest is its body. Besides not
// crashing: a body that decodes is written whole into its signal (the
// signal then holds exactly what a second decode gives), one that does not
// leaves the cleared store empty, and le_error_text gives either the body's
// JSON "error" text or "request failed (<status>)".

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "fuzz/support/quiet_main_thread.h"
#include "src/models/device_row.h"
#include "src/models/dm_channel_summary.h"
#include "src/ui/friends_api/friend_graph.h"
#include "src/ui/le_api/le_inspect.h"
#include "src/ui/le_api/le_requests.h"
#include "src/ui/read_state_api/me_view_state.h"
#include "src/ui/state/le_inspect_data/le_inspect_data.h"
#include "wire/record_codec.h"

namespace {

using namespace tavik::le_inspect_data;

// Drops the decoder's error and keeps only success or none. The callers need no reason, as a body
// that fails here makes written_whole false.
template <typename Record>
std::optional<Record> decoded(const std::string& body) {
  auto record = tavik::wire::decode_record<Record>(body);
  if (!record) return std::nullopt;
  return std::move(*record);
}

// Records are compared through their encoded bytes, so the signal's copy and the second decode
// must agree in every field that is written out.
template <typename Record>
std::string bytes_of(const Record& record) {
  return record.SerializeAsString();
}

// Each item is preceded by its byte length, so the borders between items count too: items "ab" and
// "c" give "2:ab1:c", while "a" and "bc" give "1:a2:bc". Without the lengths both would read
// "abc". The template takes the signal's list and a record's repeated field alike.
template <typename List>
std::string bytes_of_list(const List& list) {
  std::string out;
  for (const auto& item : list) out += std::to_string(item.ByteSizeLong()) + ":" + item.SerializeAsString();
  return out;
}

// Whether the signal of `path` holds what `body` decodes to.
bool written_whole(std::string_view path, const std::string& body) {
  using namespace tavik;
  // This signal may be unset, so it is tested before it is dereferenced; an unset signal after a
  // successful apply counts as a failure.
  if (path == "/v1/le/inspect/state") {
    const auto r = decoded<wire::UserStateSnapshot>(body);
    return r && LE_INSPECT_STATE.peek() && bytes_of(*LE_INSPECT_STATE.peek()) == bytes_of(*r);
  }
  if (path == "/v1/le/inspect/groups") {
    const auto r = decoded<le_api::LeInspectGroupsResponse>(body);
    return r && bytes_of_list(LE_INSPECT_GROUPS.peek()) == bytes_of_list(r->groups());
  }
  if (path == "/v1/le/inspect/dm-channels")
    return LE_INSPECT_DM_CHANNELS.peek() == models::parse_dm_channel_list(body);
  if (path == "/v1/le/inspect/devices") return LE_INSPECT_DEVICES.peek() == models::parse_device_list(body);
  if (path == "/v1/le/inspect/chat-view")
    return LE_INSPECT_CHAT_VIEW.peek() == api::parse_chat_view_states(body);
  if (path == "/v1/le/inspect/saved") {
    const auto r = decoded<wire::SavedListResponse>(body);
    return r && bytes_of_list(LE_INSPECT_SAVED.peek()) == bytes_of_list(r->saved());
  }
  if (path == "/v1/le/inspect/home-events") {
    const auto r = decoded<le_api::LeInspectHomeEventsResponse>(body);
    return r && bytes_of_list(LE_INSPECT_HOME_EVENTS.peek()) == bytes_of_list(r->events());
  }
  if (path == "/v1/le/inspect/brainrot") {
    const auto r = decoded<wire::BrainrotInventoryResponse>(body);
    return r && bytes_of(LE_INSPECT_BRAINROT.peek()) == bytes_of(*r);
  }
  if (path == "/v1/le/inspect/friends")
    return LE_INSPECT_FRIENDS.peek() == friends_api::parse_friend_graph(body);
  if (path == "/v1/le/inspect/account") {
    const auto r = decoded<api::MeResp>(body);
    return r && LE_INSPECT_ACCOUNT.peek() && bytes_of(*LE_INSPECT_ACCOUNT.peek()) == bytes_of(*r);
  }
  // Every path without a branch above ends here, and only the number of archives is bounded, not
  // their content. A part added to le_inspect_part_paths needs its own branch, or it would be
  // judged by the archives signal.
  return LE_INSPECT_ARCHIVES.peek().size() <= body.size();  // a list no longer than its text
}

// Covers the same signals as written_whole. Brainrot is a plain record rather than an optional
// one, so its two count fields are looked at instead. A signal left out here could keep a refused
// body's data unnoticed.
bool store_empty() {
  return !LE_INSPECT_STATE.peek() && LE_INSPECT_GROUPS.peek().empty() &&
         LE_INSPECT_DM_CHANNELS.peek().empty() && LE_INSPECT_DEVICES.peek().empty() &&
         LE_INSPECT_CHAT_VIEW.peek().empty() && LE_INSPECT_SAVED.peek().empty() &&
         LE_INSPECT_HOME_EVENTS.peek().empty() && LE_INSPECT_BRAINROT.peek().counts().empty() &&
         LE_INSPECT_BRAINROT.peek().golden_counts().empty() && !LE_INSPECT_FRIENDS.peek() &&
         !LE_INSPECT_ACCOUNT.peek() && LE_INSPECT_ARCHIVES.peek().empty();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tavik::fuzz::start_quiet_main_thread();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The first byte is read below, so an empty input has nothing to choose a part with.
  if (size == 0) return 0;
  const auto& paths = tavik::le_api::le_inspect_part_paths();
  // The remainder keeps any byte inside the list: with eleven paths, byte 13 picks index 2.
  const std::string_view path = paths[data[0] % paths.size()];
  const std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);

  // The signals outlive one input, so they are cleared first; otherwise store_empty would see what
  // an earlier input wrote. The generation is read after the clear, so the answer is applied under
  // the one then in force.
  clear_le_inspect_data();
  if (tavik::le_api::apply_le_inspect_part(path, body, le_inspect_generation())) {
    if (!written_whole(path, body)) std::abort();
  } else if (!store_empty()) {
    std::abort();
  }

  tavik::api::HttpResponse response;
  // The same byte also sets the status, from 400 to 599: byte 250 gives 450.
  response.status = static_cast<std::uint16_t>(400 + data[0] % 200);
  response.body = body;
  const std::string text = tavik::le_api::le_error_text(response);
  // With exceptions turned off, text that is not JSON gives a discarded value. That is no object,
  // so the status text is then expected.
  const nlohmann::json parsed = nlohmann::json::parse(body, nullptr, false);
  const bool has_error_text = parsed.is_object() && parsed.contains("error") && parsed["error"].is_string();
  // An "error" that is an empty string still counts as the text, so the result must be empty too;
  // a number or an object there falls back to the status.
  if (has_error_text ? text != parsed["error"].get<std::string>()
                     : text != "request failed (" + std::to_string(response.status) + ")")
    std::abort();
  return 0;
}
