#pragma once
// The texts written into DM_RESOLVE_NOTICE, one per situation.

#include <string_view>

namespace tavik::ui_flags {

// The shell's open-chat action and its task, the contacts' open handlers.
inline constexpr std::string_view kDmResolveRetry =
    "We couldn't open this chat right now. Please try again in a moment.";
// The contacts' open handler while the contact's account is not yet known.
inline constexpr std::string_view kDmResolveAccountSyncing =
    "We couldn't open this chat yet — this contact's account is still syncing. Please try again in a moment.";
// The contacts list after accepting a friend request.
inline constexpr std::string_view kDmResolveAcceptedProfileSyncing =
    "Friend request accepted. We couldn't open the chat yet — their profile is still syncing. Open it from "
    "your friend list in a moment.";
// The resolve task of chat opening.
inline constexpr std::string_view kDmResolvePeerUnreachable =
    "We couldn't open this chat right now. The other person may not be reachable yet — please try again in a "
    "moment.";

}  // namespace tavik::ui_flags
