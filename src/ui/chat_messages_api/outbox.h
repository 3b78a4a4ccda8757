#pragma once
// The outbox: every message on its way to the service, in insertion order,
// kept under "app.chat.outbox" so that sending survives a lost connection
// and a restart. OUTBOX is the in-memory copy; every change writes the whole
// list back. Main thread only.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client_store/stored_signal.h"
#include "src/ui/local_store/proto/outbox.pb.h"

namespace tavik::api {

inline constexpr std::string_view kOutboxKey = "app.chat.outbox";
inline constexpr std::size_t kOutboxCapacity = 500;

// Bodies whose bytes wait in a staging store until a drain uploads them.
inline constexpr std::string_view kPendingMediaMarker = "[pending-media:";
inline constexpr std::string_view kPendingVoiceMarker = "[pending-voice:";
inline constexpr std::string_view kPendingAvatarMarker = "[pending-avatar:";

using OutboxEntries = std::vector<store::OutboxEntry>;

// The stored list; an absent or undecodable key reads as empty.
OutboxEntries load_outbox();
void save_outbox(const OutboxEntries& entries);

// The list as a signal value: compared by content, so a write that changes
// nothing notifies nobody.
struct OutboxList {
  OutboxEntries entries;
  bool operator==(const OutboxList& other) const;
};

inline app_client_store::StoredSignal<OutboxList> OUTBOX{
    [] { return OutboxList{load_outbox()}; }, [](const OutboxList& list) { save_outbox(list.entries); }};

bool has_pending_marker(std::string_view body);

// Appends unless an entry with the same nonce is there. At the capacity the
// oldest entry goes first, and a pending media entry so evicted loses its
// staged bytes (in a detached task).
void outbox_add(store::OutboxEntry entry);
void outbox_remove_matching(std::string_view nonce);
bool outbox_has(std::string_view nonce);
std::optional<store::OutboxEntry> outbox_entry(std::string_view nonce);
std::optional<std::string> outbox_last_error(std::string_view nonce);
std::size_t outbox_len();
// One more failed attempt, with the text the message row shows.
void outbox_record_failure(std::string_view nonce, std::string_view text);
void outbox_set_resume_token(std::string_view nonce, std::string_view token);
// Entries queued for `from` (a chat whose room is now known) go to `to`.
void outbox_retarget(std::string_view from, std::string_view to);

}  // namespace tavik::api
