#pragma once
// What the row action header's controls do to the pin and archive stores and
// to the service. The screen computes the inputs from its rows each render
// and applies the outcomes to its own state (the selection, the pin-limit
// dialog, its archived set). Main thread only.

#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "src/ui/chat_list/chat_list_rows/chat_list_entry.h"

namespace tavik::chat_list {

// How many chats besides the notes row may be pinned.
inline constexpr std::size_t kChatPinCap = 5;

struct PinInputs {
  // Pinned rows that are not archived, the notes row left out.
  std::size_t pinned_count = 0;
  // Pinned rows that are not archived, the notes row included, in build order.
  std::vector<std::string> pinned_ids;
  bool operator==(const PinInputs&) const = default;
};
PinInputs pin_inputs(const std::vector<ChatListEntry>& entries, const std::set<std::string>& archived);

enum class PinOutcome { Unchanged, Pinned, Unpinned, LimitReached };

// The pin control. An archived chat changes nothing. A pinned chat is
// unpinned; another is pinned while `pinned_count` is below the cap, else
// nothing is stored and the outcome asks for the pin-limit dialog. A change
// is saved, pushed and sent to the service.
PinOutcome toggle_pin(const std::string& chat_id, bool pinned_by_default, bool archived,
                      std::size_t pinned_count);

// Completes PINNED_ORDER with the pinned ids it lacks, moves the chat one
// place (a chat missing from it goes to the front, respectively the end) and
// saves it. Pushes nothing: moves come in runs.
void move_pinned(const std::string& chat_id, const std::vector<std::string>& pinned_ids, bool up);

// Adds or removes the chat, saves the set (which unpins a newly archived
// chat), pushes and tells the service; returns the new set.
std::set<std::string> toggle_archive(const std::string& chat_id, std::set<std::string> archived);

// A group is reported as a group; a direct chat by its newest incoming
// message. A chat that cannot be reported shows why in the report notice.
void report_chat(const ChatListEntry& entry);

}  // namespace tavik::chat_list
