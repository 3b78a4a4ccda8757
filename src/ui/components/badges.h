#pragma once
// The grey count bubble of list rows and the outlined "Group" pill.

#include <cstdint>
#include <string>

#include "veltra/vdom/element.h"

namespace tavik::components {

struct BadgeProps {
  std::uint32_t count = 0;
  bool operator==(const BadgeProps&) const = default;
};

// Nothing for 0; "99+" from 100 on.
veltra::Element Badge(const BadgeProps& props);

struct GroupKindBadgeProps {
  std::string kind;  // not shown: the badge always reads "Group"
  bool operator==(const GroupKindBadgeProps&) const = default;
};

veltra::Element GroupKindBadge(const GroupKindBadgeProps& props);

}  // namespace tavik::components
