#pragma once
// What another screen leaves for the chat view of one chat (a notice to show
// once it opens), by chat key. The view takes its chat's entry and removes
// it. Per account, in memory. Main thread only.

#include <map>
#include <optional>
#include <string>

#include "veltra/vdom/global_signal.h"

namespace tavik::api {

using PendingHandovers = std::map<std::string, std::optional<std::string>, std::less<>>;

inline veltra::GlobalSignal<PendingHandovers> PENDING_HANDOVER{[] { return PendingHandovers(); }};

}  // namespace tavik::api
