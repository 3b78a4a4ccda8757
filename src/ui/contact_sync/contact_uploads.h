#pragma once
// Address-book contacts on their way to the service. Contacts the sync has
// found wait in a queue on the device (phone -> name, under
// kContactPendingUploadsKey) until one request that carries them is
// accepted; the queue outlives restarts. Main thread only.

#include <string>
#include <string_view>
#include <vector>

#include "src/ui/local_store/text_maps.h"
#include "veltra/task.h"

namespace tavik::contact_sync {

inline constexpr std::string_view kContactPendingUploadsKey = "app.chat.contact_pending_uploads";

struct ContactPair {
  std::string name;
  std::string phone;
  bool operator==(const ContactPair&) const = default;
};

// Phone -> name.
using PendingUploads = local_store::TextMap;

// The queue; absent or undecodable reads as empty.
PendingUploads load_contact_pending_uploads();
// Writes the queue; an empty one removes the key.
void save_contact_pending_uploads(const PendingUploads& pending);

// POST /v1/contacts with {"contacts": [{"name", "phone"}, ...]} as JSON and
// the bearer token. True for a 2xx (its body is not read) and for an empty
// batch, which sends nothing; false while signed out (nothing sent), on a
// transport failure and for any other status, which passes the response
// gate first.
veltra::Task<bool> upload_contacts(std::vector<ContactPair> batch);

// Sends every contact of `snapshot` (the queue as loaded) in one request.
// Refused or failed: the queue stays as it is, and nothing is shown. Accepted:
// each sent phone leaves the queue, unless it was queued again meanwhile
// under another name (that name still has to be sent); contacts queued
// meanwhile stay; then the profile cache generation moves on.
veltra::Task<void> drain_contact_pending_uploads(PendingUploads snapshot);

}  // namespace tavik::contact_sync
