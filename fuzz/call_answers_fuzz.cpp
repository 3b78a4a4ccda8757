// Arbitrary bytes as the call service's answers: the start, join and
// fallback decoders and the room-full count of a join's 409. Properties: a
// decoded answer holds its required fields (a call id, and a room for the
// relay answers), and the room-full count is (16, 16) unless both of its
// numbers parse.

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>

#include "src/models/strict_json.h"
#include "src/ui/calls_api/call_answers.h"

namespace {

bool is_number(std::string_view text) {
  std::uint32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

// Both numbers between the first "(" and the next ")" parse.
bool both_parse(std::string_view body) {
  const auto open = body.find('(');
  if (open == std::string_view::npos) return false;
  const auto close = body.find(')', open + 1);
  if (close == std::string_view::npos) return false;
  const std::string_view inside = body.substr(open + 1, close - open - 1);
  const auto slash = inside.find('/');
  return slash != std::string_view::npos && is_number(inside.substr(0, slash)) &&
         is_number(inside.substr(slash + 1));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tavik::calls_api;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto holds_text = [&](const char* key, const std::string& value) {
    const auto json = tavik::models::parse_json_strict(text);
    return json && json->is_object() && json->contains(key) && (*json)[key].is_string() &&
           (*json)[key].get<std::string>() == value;
  };
  if (const auto start = parse_start_answer(text)) {
    if (const auto* sfu = std::get_if<SfuStart>(&*start)) {
      if (!holds_text("call_id", sfu->call_id) || !holds_text("sfu_session", sfu->sfu_session) ||
          !holds_text("mode", "sfu"))
        std::abort();
    } else if (!holds_text("call_id", std::get<P2pStart>(*start).call_id) || !holds_text("mode", "p2p")) {
      std::abort();
    }
  }
  if (const auto room = parse_room_answer(text)) {
    if (!holds_text("call_id", room->call_id) || !holds_text("sfu_room", room->sfu_room)) std::abort();
  }
  const tavik::calls::RoomFull full = parse_room_full(text);
  if (!both_parse(text) && !(full == tavik::calls::RoomFull{16, 16})) std::abort();
  (void)call_ended_text(text);
  (void)refusal_text(CallRequest::Join, 403, text, "tavikaccountid7");
  return 0;
}
