#pragma once
// The full-window card of an account that a ban signed out: the service's
// message, an appeal with the notice's appeal token, and the way back to
// sign-in. With a token it looks the account's appeal state up once per
// mount (not appealed until, or unless, an answer comes); without one it
// offers no appeal. Its state lives only while it is mounted. Main thread
// only.

#include <optional>
#include <string>

#include "veltra/vdom/element.h"

namespace tavik::boot_modals {

struct BanOverrideCardProps {
  std::string message;
  std::optional<std::string> appeal_token;
  bool operator==(const BanOverrideCardProps&) const = default;
};

// "Back to sign in" and the backdrop close the modal and drop the banned
// notice (the screen gate has already moved to sign-in).
veltra::Element BanOverrideCard(const BanOverrideCardProps& props);

}  // namespace tavik::boot_modals
