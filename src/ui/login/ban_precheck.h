#pragma once
// The chat API's ban check for an address, asked before a link is mailed.
// Main thread only.

#include <optional>
#include <string>

#include "src/ui/login/proto/ban_precheck.pb.h"
#include "veltra/task.h"

namespace tavik::login {

// POSTs {email} as protobuf to "/v1/ban-precheck" without a bearer token
// (nobody is signed in yet). None on a transport failure, a status outside
// 2xx or a body that does not decode: the check never blocks a sign-in on
// its own failure.
veltra::Task<std::optional<BanPrecheckResponse>> fetch_ban_precheck(std::string email);

}  // namespace tavik::login
