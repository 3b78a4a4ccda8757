#pragma once
// The archive screens draw from the client store; this makes them draw
// again when an archive task writes what they show (an upload moving a chat
// to the cloud index, a fetch storing its copy). Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "veltra/vdom/signal.h"

namespace tavik::archive_views {

// A hook: a counter that goes up at every write of one of the keys while
// the calling component is mounted. Read it in the body to render again.
veltra::Signal<std::uint64_t> use_key_writes(std::vector<std::string> keys);

}  // namespace tavik::archive_views
