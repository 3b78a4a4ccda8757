#pragma once
// Each chat's message list, kept on the main thread in front of the client
// store: a save goes into a map of pending lists that the flush hands to the
// store, and a load sees a pending list before the stored one. Stored lists
// live under "app.chat.messages." + chat id with an expiry 30 days after they
// were written. Main thread only.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/ui/chat_local/shared_messages/shared_messages.h"
#include "wire/proto/chat_messages.pb.h"

namespace tavik::chat_local {

// A stored list with less than this left before its expiry is written again
// on its next load, so a chat in use never expires.
inline constexpr std::int64_t kChatCacheRefreshThresholdMs = 1'296'000'000;  // 15 days

// Makes `messages` the chat's pending list and raises its recency to its
// newest send time. A chat the keep rule refuses (archived and not opened for
// 30 days) loses its pending list and its stored key instead.
// A holder's list is shared, not copied.
void save_chat_messages_local(std::string_view chat_id, SharedMessages messages);

// Changes with every save of the chat's list; 0 while none is pending (none
// saved, or the saved one handed to the store or dropped). A caller that saved
// a list, and still holds it unchanged, can tell by an equal stamp that the
// pending list is still that one, so saving it again would change nothing.
std::uint64_t pending_list_stamp(std::string_view chat_id);

// What a change of a list did: whether it changed anything, and whether the
// list is in send-time order after it (its newest send time is then its last
// message's, with no look through the list).
struct ListChange {
  bool changed = false;
  bool in_send_order = false;
};

// Changes `list`, a holder's list that the chat's pending list shares as the
// save stamped `stamp`, in place for both: the pending list lets go of its
// share while `change` runs, so neither is copied, and then shares the
// changed list again. A change counts as a save of the changed list (as
// save_chat_messages_local). Returns the pending list's stamp after; none,
// without calling `change`, when the pending list is another save, another
// list or none (change the list and save it instead).
std::optional<std::uint64_t> change_pending_list(
    std::string_view chat_id, std::uint64_t stamp, SharedMessages& list,
    const std::function<ListChange(std::vector<wire::ChatMessage>&)>& change);

// Changes `list`, the chat's list as load_shared_chat_messages gave it and
// unchanged since, in place: a pending list as change_pending_list does;
// the stored list as decoded is let go of by the cache in front of the
// store (a later load decodes the stored bytes again), so it is not copied
// either, and a change saves it as the chat's pending list. False, without
// calling `change`, for any other list (change the list and save it).
bool change_loaded_list(std::string_view chat_id, SharedMessages& list,
                        const std::function<ListChange(std::vector<wire::ChatMessage>&)>& change);

// The pending list as it is, or else the stored one less its messages past
// the 30-day rule; none when there is neither. An expired stored list is
// removed. A stored list that was pruned or is within 15 days of its expiry
// is saved again.
std::optional<std::vector<wire::ChatMessage>> load_cached_chat_messages(std::string_view chat_id);

// What load_cached_chat_messages gives, side effects and all, without
// copying it: the pending list, or the stored list as decoded (the one
// cached_chat_messages_view lends), shared until a holder changes it.
std::optional<SharedMessages> load_shared_chat_messages(std::string_view chat_id);

// What saving `list` would do, without copying it, when it is still the
// chat's pending list or its stored list as load_shared_chat_messages gave
// it (the same stamp): the chat's recency is raised, a pending list counts
// as saved again, and a stored list is written again at the next flush
// round with a new expiry, its message bytes as they are, as the save's
// flush would write it. False, changing nothing, for any other list (or a
// chat the keep rule refuses): save that one.
bool keep_loaded_chat_messages(std::string_view chat_id, const SharedMessages& list);

// The list load_cached_chat_messages would hand out, without copying it:
// the pending list itself, or a stored list decoded once and kept while its
// stored bytes stay the same and neither the 30-day rule nor the list's
// expiry could change what a load gives. A list that a load would prune,
// refresh or remove goes through load_cached_chat_messages, side effects
// and all. Null when there is none. Valid until the chat-local lists are
// flushed or forgotten, the account's state is reset, or the next call for
// the same chat. Keeps a copy of each stored list's bytes beside its messages.
const std::vector<wire::ChatMessage>* cached_chat_messages_view(std::string_view chat_id);

// Every chat that has a pending or a stored list, each once, sorted by bytes.
// Its list may still turn out expired when it is loaded.
std::vector<std::string> cached_chat_ids();

// Drops the chat's pending list, stored list and recency entry. Its
// last-delivered mark and seen map stay.
void forget_chat_local(std::string_view chat_id);

}  // namespace tavik::chat_local
