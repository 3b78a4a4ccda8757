#pragma once
// The two modals of the group notices, mounted without props for good by the
// overlay layer. Each renders nothing while its signal is none; otherwise a
// full-window backdrop whose click dismisses it exactly as its button does,
// and a card that keeps clicks to itself. Main thread only.

#include "veltra/vdom/element.h"

namespace tavik::group_notices {

// ROLE_SYNC_FAILURE: "Role change not saved", the message and "OK".
veltra::Element RoleSyncFailureModal();

// CHANNEL_CREATION_NOTICE: its title and body, and "Got it".
veltra::Element ChannelCreationNoticeModal();

}  // namespace tavik::group_notices
