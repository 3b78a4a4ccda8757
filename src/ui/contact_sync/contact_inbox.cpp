#include "src/ui/contact_sync/contact_inbox.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "src/models/strict_json.h"
#include "src/models/white_space.h"
#include "src/ui/contact_sync/contact_ledger.h"
#include "src/ui/local_store/text_maps.h"
#include "veltra/logging.h"
#include "veltra/time.h"

namespace tavik::contact_sync {

namespace {

std::string member_text(const nlohmann::json& contact, const char* name) {
  const auto found = contact.find(name);
  if (found == contact.end() || !found->is_string()) return {};
  return std::string(models::trim_white_space(found->get_ref<const std::string&>()));
}

// Keeps the newest texts within both limits.
void cap_malformed(std::vector<std::string>& kept) {
  std::size_t bytes = 0;
  std::size_t first = kept.size();
  while (first > 0 && kept.size() - first < kMalformedInboxTexts &&
         bytes + kept[first - 1].size() <= kMalformedInboxBytes) {
    --first;
    bytes += kept[first].size();
  }
  if (first == 0) return;
  veltra::log::logger("contacts")
      ->warn("tavik contact inbox: {} malformed contacts texts dropped (over {} texts or {} bytes)", first,
             kMalformedInboxTexts, kMalformedInboxBytes);
  kept.erase(kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(first));
}

}  // namespace

std::vector<std::string> load_contact_inbox() { return local_store::load_text_list(kContactInboxKey); }

void save_contact_inbox(const std::vector<std::string>& texts) {
  local_store::store_text_list_or_remove(kContactInboxKey, texts);
}

void append_contact_inbox(std::string text) {
  if (text.empty()) return;
  std::vector<std::string> texts = load_contact_inbox();
  texts.push_back(std::move(text));
  save_contact_inbox(texts);
}

PendingUploads process_contact_inbox() {
  std::vector<std::string> texts = load_contact_inbox();
  veltra::log::logger("contacts")->debug("contacts_poll_task: inbox pass ({} texts)", texts.size());
  if (texts.empty()) return {};
  save_contact_inbox({});

  std::vector<std::string> kept;
  std::vector<ContactPair> contacts;
  for (std::string& text : texts) {
    auto parsed = models::parse_json_bounded(text);
    if (!parsed) {
      veltra::log::logger("contacts")
          ->warn("tavik contact inbox: malformed contacts JSON dropped from parse ({}); kept for retry",
                 parsed.error());
      kept.push_back(std::move(text));
      continue;
    }
    if (!parsed->is_array()) continue;
    for (const nlohmann::json& element : *parsed) {
      if (!element.is_object()) continue;
      std::string phone = member_text(element, "phone");
      if (phone.empty()) continue;
      contacts.push_back({member_text(element, "name"), std::move(phone)});
    }
  }
  if (!kept.empty()) {
    cap_malformed(kept);
    std::vector<std::string> current = load_contact_inbox();
    current.insert(current.end(), std::make_move_iterator(kept.begin()), std::make_move_iterator(kept.end()));
    save_contact_inbox(current);
  }
  if (contacts.empty()) return {};

  PendingUploads batch;
  for (ContactPair& changed : merge_contact_ledger(contacts, veltra::wall_clock_unix_ms()))
    batch[std::move(changed.phone)] = std::move(changed.name);
  if (batch.empty()) return {};
  PendingUploads pending = load_contact_pending_uploads();
  for (const auto& [phone, name] : batch) pending[phone] = name;
  save_contact_pending_uploads(pending);
  return batch;
}

}  // namespace tavik::contact_sync
