#include "src/ui/contact_sync/contact_uploads.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <utility>

#include "client_store/store_map.h"
#include "src/ui/chat_messages_api/account/profile_cache.h"
#include "src/ui/chat_messages_api/request_pipeline.h"
#include "src/ui/chat_messages_api/service_urls.h"

namespace tavik::contact_sync {

PendingUploads load_contact_pending_uploads() {
  return local_store::load_text_map(kContactPendingUploadsKey);
}

void save_contact_pending_uploads(const PendingUploads& pending) {
  if (pending.empty()) {
    app_client_store::remove_value(kContactPendingUploadsKey);
    return;
  }
  local_store::store_text_map(kContactPendingUploadsKey, pending);
}

veltra::Task<bool> upload_contacts(std::vector<ContactPair> batch) {
  if (batch.empty()) co_return true;
  nlohmann::json contacts = nlohmann::json::array();
  for (ContactPair& contact : batch)
    contacts.push_back({{"name", std::move(contact.name)}, {"phone", std::move(contact.phone)}});
  const auto sent =
      co_await api::send_for_status(api::json_call(api::HttpMethod::Post, api::api_url("/v1/contacts"),
                                                   {{"contacts", std::move(contacts)}}),
                                    api::ObserveSend::No);
  co_return sent.has_value();
}

veltra::Task<void> drain_contact_pending_uploads(PendingUploads snapshot) {
  std::vector<ContactPair> batch;
  batch.reserve(snapshot.size());
  for (const auto& [phone, name] : snapshot) batch.push_back({name, phone});
  if (!co_await upload_contacts(std::move(batch))) co_return;
  PendingUploads pending = load_contact_pending_uploads();
  for (const auto& [phone, name] : snapshot) {
    const auto queued = pending.find(phone);
    if (queued != pending.end() && queued->second == name) pending.erase(queued);
  }
  save_contact_pending_uploads(pending);
  api::PROFILE_CACHE_VERSION.update([](std::uint64_t n) { return n + 1; });
}

}  // namespace tavik::contact_sync
