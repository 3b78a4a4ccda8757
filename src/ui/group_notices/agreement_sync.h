#pragma once
// The groups whose last "Agreed" grant or revoke never reached the server;
// the chat view offers a retry for them. In memory only, empty at start and
// after sign-out. Main thread only.

#include <set>
#include <string>

#include "veltra/vdom/global_signal.h"

namespace tavik::group_notices {

inline veltra::GlobalSignal<std::set<std::string, std::less<>>> AGREEMENT_SYNC_FAILED{
    [] { return std::set<std::string, std::less<>>{}; }};

}  // namespace tavik::group_notices
