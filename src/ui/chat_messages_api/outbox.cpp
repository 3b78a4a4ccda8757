/*
 * Keeps the list of unsent messages and its stored form in step. Changes go through change_outbox,
 * which edits a copy of OUTBOX and sets it back as a whole; the signal then saves it with
 * save_outbox. Lookups read the in-memory list and hand out copies. Entries are found by nonce,
 * which outbox_add keeps unique.
 */
#include "src/ui/chat_messages_api/outbox.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "client_store/typed_access.h"
#include "src/ui/chat_messages_api/outbox_media.h"
#include "src/ui/state/identity/session_tasks.h"
#include "veltra/spawn.h"

namespace tavik::api {

namespace {

// Applies `change` to a copy of the list; writes and saves only when it
// reports a change.
template <typename F>
void change_outbox(F change) {
  OutboxEntries entries = OUTBOX.peek().entries;
  if (!change(entries)) return;
  OUTBOX.set(OutboxList{std::move(entries)});
}

// The pointer leads into `entries` and is good only until that vector grows, shrinks or is moved.
store::OutboxEntry* find_entry(OutboxEntries& entries, std::string_view nonce) {
  auto it = std::ranges::find_if(entries, [&](const store::OutboxEntry& e) { return e.nonce() == nonce; });
  return it == entries.end() ? nullptr : &*it;
}

}  // namespace

OutboxEntries load_outbox() {
  auto stored = app_client_store::get_value<store::OutboxEntriesList>(kOutboxKey);
  if (!stored) return {};
  return OutboxEntries(stored->entries().begin(), stored->entries().end());
}

void save_outbox(const OutboxEntries& entries) {
  store::OutboxEntriesList list;
  list.mutable_entries()->Assign(entries.begin(), entries.end());
  app_client_store::set_value(kOutboxKey, list);
}

bool OutboxList::operator==(const OutboxList& other) const {
  // Generated protobuf messages have no operator==, so entries are compared by their serialized
  // bytes. Length and order count too: the same entries in another order are a change.
  return std::ranges::equal(entries, other.entries,
                            [](const store::OutboxEntry& a, const store::OutboxEntry& b) {
                              return a.SerializeAsString() == b.SerializeAsString();
                            });
}

bool has_pending_marker(std::string_view body) {
  // Only the start of the body counts, so a message that quotes a marker further on is ordinary
  // text.
  return body.starts_with(kPendingMediaMarker) || body.starts_with(kPendingVoiceMarker) ||
         body.starts_with(kPendingAvatarMarker);
}

void outbox_add(store::OutboxEntry entry) {
  std::optional<store::OutboxEntry> evicted;
  change_outbox([&](OutboxEntries& entries) {
    // Comes before the capacity check, so adding a duplicate to a full list evicts nothing.
    if (find_entry(entries, entry.nonce())) return false;
    // At 500 entries the front one leaves, 499 remain and the new one makes 500 again.
    if (entries.size() >= kOutboxCapacity) {
      evicted = std::move(entries.front());
      entries.erase(entries.begin());
    }
    entries.push_back(std::move(entry));
    return true;
  });
  // Runs after the shortened list is set, so the bytes go only once no entry refers to them.
  if (evicted && has_pending_marker(evicted->body())) {
    identity::spawn_for_session(
        [gone = std::move(*evicted)]() -> veltra::Task<void> { co_await delete_staged_bytes(gone); });
  }
}

void outbox_remove_matching(std::string_view nonce) {
  change_outbox([&](OutboxEntries& entries) {
    return std::erase_if(entries, [&](const store::OutboxEntry& e) { return e.nonce() == nonce; }) > 0;
  });
}

bool outbox_has(std::string_view nonce) { return outbox_entry(nonce).has_value(); }

std::optional<store::OutboxEntry> outbox_entry(std::string_view nonce) {
  // Returns a copy, which stays usable across awaits while the list changes.
  for (const store::OutboxEntry& e : OUTBOX.peek().entries) {
    if (e.nonce() == nonce) return e;
  }
  return std::nullopt;
}

std::optional<std::string> outbox_last_error(std::string_view nonce) {
  auto entry = outbox_entry(nonce);
  // None both for an unknown nonce and for an entry that has not failed yet.
  if (!entry || !entry->has_last_error()) return std::nullopt;
  return entry->last_error();
}

std::size_t outbox_len() { return OUTBOX.peek().entries.size(); }

void outbox_record_failure(std::string_view nonce, std::string_view text) {
  change_outbox([&](OutboxEntries& entries) {
    store::OutboxEntry* e = find_entry(entries, nonce);
    if (!e) return false;
    // Stops at the maximum, where one more would wrap the count to 0. The error text is still
    // updated.
    if (e->attempts() < UINT32_MAX) e->set_attempts(e->attempts() + 1);
    e->set_last_error(std::string(text));
    return true;
  });
}

void outbox_set_resume_token(std::string_view nonce, std::string_view token) {
  change_outbox([&](OutboxEntries& entries) {
    store::OutboxEntry* e = find_entry(entries, nonce);
    // An upload may report its token after the entry was removed; the token is then dropped and
    // nothing is written.
    if (!e) return false;
    e->set_attach_resume_token(std::string(token));
    return true;
  });
}

void outbox_retarget(std::string_view from, std::string_view to) {
  change_outbox([&](OutboxEntries& entries) {
    // Visits the whole list, since one chat can have several entries queued, and writes once for
    // all of them.
    bool changed = false;
    for (store::OutboxEntry& e : entries) {
      if (e.channel_id() != from) continue;
      e.set_channel_id(std::string(to));
      changed = true;
    }
    return changed;
  });
}

}  // namespace tavik::api
