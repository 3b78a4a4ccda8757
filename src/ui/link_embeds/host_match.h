#pragma once
// Host comparison for link classification.

#include <algorithm>
#include <string_view>

#include "config/app_config.h"

namespace tavik::link_embeds {

// Hosts compare exactly; the link's host is already lower-cased.
inline bool host_in(const config::HostList& hosts, std::string_view host) {
  return std::ranges::find(hosts, host) != hosts.end();
}

}  // namespace tavik::link_embeds
