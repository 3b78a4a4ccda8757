#pragma once
// The call service's answers and refusals, read from their bodies. Every
// body is hostile input: the readers are strict, and a missing required
// member fails the read.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "src/ui/calls/call_state.h"

namespace tavik::calls_api {

// Handed to the call page script as is.
struct IceServer {
  std::vector<std::string> urls;  // required
  std::optional<std::string> username;
  std::optional<std::string> credential;
  bool operator==(const IceServer&) const = default;
};

// "mode": "p2p": a direct call; the caller sends the offer to the peer itself.
struct P2pStart {
  std::string call_id;
  std::vector<IceServer> ice_servers;
  bool operator==(const P2pStart&) const = default;
};
// "mode": "sfu": a relay call in room `sfu_session`.
struct SfuStart {
  std::string call_id;
  std::vector<IceServer> ice_servers;
  std::string sfu_session;
  bool operator==(const SfuStart&) const = default;
};
using StartCallResp = std::variant<P2pStart, SfuStart>;

// The answer of a join and of a fallback to the relay.
struct RoomResp {
  std::string call_id;
  std::string sfu_room;
  std::vector<IceServer> ice_servers;
  bool operator==(const RoomResp&) const = default;
};
using JoinResp = RoomResp;
using FallbackResp = RoomResp;

// A 2xx body read as its record. `expires_at` and unknown members are
// dropped; a missing "mode", `call_id`, `ice_servers`, `sfu_session` or
// `sfu_room` (or one of the wrong type) fails with the reader's message.
std::expected<StartCallResp, std::string> parse_start_answer(std::string_view body);
std::expected<RoomResp, std::string> parse_room_answer(std::string_view body);

// The count and cap of a join's 409 "room full (3/8)": the text between the
// first "(" and the next ")", split at "/"; (16, 16) unless both parse.
calls::RoomFull parse_room_full(std::string_view body);

enum class CallRequest { Start, Join, Fallback };

// The error text of a refusal (a status outside 200 to 299), first match:
// "error": "moderated" -> the ban notice (`is_banned` true when missing,
// `expires_at_ms`, `permanent`, `own_account_id`); start and join:
// "group_locked" -> "This group has been locked."; join and fallback:
// "call_ended" -> the end text of its "reason"; else "gateway {status}: {body}".
std::string refusal_text(CallRequest request, std::uint16_t status, std::string_view body,
                         std::string_view own_account_id);

// The "call_ended" refusal's text, or none when the body is no such refusal.
std::optional<std::string> call_ended_text(std::string_view body);

}  // namespace tavik::calls_api
