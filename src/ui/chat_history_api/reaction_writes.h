#pragma once
// The user's reactions on their way to the service. Each add or removal waits
// under "app.chat.reaction_writes" until the service took it or refused it
// for good, so a reaction made offline, or one whose write failed for a
// passing reason (no connection, a lapsed session, a busy server), goes once
// the link is back, also after a restart. Both writes are idempotent at the
// service (an add sets the reaction, a removal takes it off), so sending one
// again is safe. Writes go one at a time in the order they were made, so the
// service ends where the user's last tap left it. Main thread only; the list
// is the signed-in account's.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/ui/local_store/proto/reaction_writes.pb.h"
#include "veltra/task.h"

namespace tavik::api {

inline constexpr std::string_view kReactionWritesKey = "app.chat.reaction_writes";
// More than this waiting, the oldest goes: the next load of the chat's
// reactions reconciles what it said.
inline constexpr std::size_t kReactionWritesCapacity = 500;

using ReactionWrites = std::vector<store::ReactionWrite>;

// Appends `write` to `list` (a pure step, for the queue and its tests).
// A write that has not gone yet gives way to a later one of the same
// reaction where the service would end the same without it: an add sets
// the message's reaction whatever came before, so it replaces every waiting
// write of that emoji on that message; a removal replaces a waiting removal,
// but goes after a waiting add (the add may have replaced another emoji the
// service held, which the removal alone would leave). The write on the wire
// (`in_flight_seq`) is never replaced.
void append_reaction_write(ReactionWrites& list, store::ReactionWrite write,
                           std::optional<std::uint64_t> in_flight_seq);

// The stored list.
ReactionWrites load_reaction_writes();

// Queues the user's add or removal (kept at once) and starts a pass.
void queue_reaction_write(std::string chat_id, std::uint64_t message_id, std::string emoji, bool remove);

// Sends what waits, oldest first, until the list is empty or a write fails
// for a passing reason (the pass ends there; the next one takes it again).
// A refusal for good drops its write and goes on. While a pass runs a second
// call starts none and ends with it: the running pass takes what was queued
// meanwhile.
veltra::Task<void> drain_reaction_writes();

std::size_t reaction_writes_len();

}  // namespace tavik::api
