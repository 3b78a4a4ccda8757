#pragma once
// The open group card: a message row opens it by writing SERVER_CARD, the
// card closes itself by emptying it. In memory only; empty at launch and
// after the sign-out reset. Main thread only.

#include <optional>
#include <string>

#include "veltra/vdom/global_signal.h"

namespace tavik::components {

struct ServerCardTarget {
  std::string group_id;
  std::string name;
  std::string photo_url;
  bool operator==(const ServerCardTarget&) const = default;
};

inline std::optional<ServerCardTarget> no_server_card() { return std::nullopt; }

inline veltra::GlobalSignal<std::optional<ServerCardTarget>> SERVER_CARD{no_server_card};

}  // namespace tavik::components
