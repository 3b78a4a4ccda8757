#pragma once
// AccountView: the user's own profile screen. It shows the avatar, display
// name, username with its public link, bio, country, phone, e-mail and
// presence, and edits display name, username, bio and phone in place, each
// editor behind the "edit_profile" PIN switch and refused with the
// restriction notice while the account is banned or restricted. An accepted
// edit shows at once and goes to the service in the background; a failed
// save puts the field back and says so (a username waits for the verdict).
// A new photo is staged from the hidden file input and queued in the
// outbox, which uploads it. Main thread only.

#include "veltra/vdom/callback.h"
#include "veltra/vdom/element.h"

namespace tavik::profile {

struct AccountViewProps {
  veltra::Callback<> on_back;
  // The Home setting that makes the username's public link work; the shell
  // reads it, this screen only shows it.
  bool username_discoverable = false;
  bool operator==(const AccountViewProps&) const = default;
};

veltra::Element AccountView(const AccountViewProps& props);

// The inspected account, read-only, in Law Enforcement mode: from the
// inspection's account record; no editor, no request of its own.
struct LeAccountViewProps {
  veltra::Callback<> on_back;
  bool operator==(const LeAccountViewProps&) const = default;
};

veltra::Element LeAccountView(const LeAccountViewProps& props);

}  // namespace tavik::profile
