#include "src/ui/state/le_inspect_data/le_inspect_data.h"

#include <atomic>

#include "src/models/white_space.h"

namespace tavik::le_inspect_data {

namespace {
std::atomic<std::uint64_t> LE_INSPECT_GENERATION{0};

template <typename T>
void empty_signal(const veltra::GlobalSignal<T>& signal) {
  signal.set(T{});
}
}  // namespace

namespace {

std::optional<InspectedAccountName> name_of(std::string_view display_name, std::string_view username) {
  const std::string_view name = models::trim_white_space(display_name);
  const std::string_view handle = models::trim_white_space(username);
  if (name.empty() && handle.empty()) return std::nullopt;
  return InspectedAccountName{std::string(name.empty() ? handle : name), std::string(handle)};
}

}  // namespace

std::optional<InspectedAccountName> inspected_account_name(std::string_view account_id) {
  const std::string_view id = models::trim_white_space(account_id);
  if (id.empty()) return std::nullopt;
  for (const LeGroupMemberRecord& member : LE_INSPECT_GROUP_ROSTER.read()) {
    if (models::trim_white_space(member.tavikaccountid) != id) continue;
    if (auto name = name_of(member.display_name, member.username)) return name;
  }
  for (const models::DmChannelSummary& chat : LE_INSPECT_DM_CHANNELS.read()) {
    if (models::trim_white_space(chat.peer_tavikaccountid) != id) continue;
    if (auto name = name_of(chat.peer_display_name, chat.peer_username)) return name;
  }
  return std::nullopt;
}

std::uint64_t le_inspect_generation() { return LE_INSPECT_GENERATION.load(std::memory_order_acquire); }

void clear_le_inspect_data() {
  LE_INSPECT_GENERATION.fetch_add(1, std::memory_order_acq_rel);
  empty_signal(LE_INSPECT_STATE);
  empty_signal(LE_INSPECT_GROUPS);
  empty_signal(LE_INSPECT_DM_CHANNELS);
  empty_signal(LE_INSPECT_DEVICES);
  empty_signal(LE_INSPECT_CHAT_VIEW);
  empty_signal(LE_INSPECT_SAVED);
  empty_signal(LE_INSPECT_HOME_EVENTS);
  empty_signal(LE_INSPECT_MESSAGES);
  empty_signal(LE_INSPECT_GROUP_ROSTER);
  empty_signal(LE_INSPECT_BRAINROT);
  empty_signal(LE_INSPECT_FRIENDS);
  empty_signal(LE_INSPECT_ACCOUNT);
  empty_signal(LE_INSPECT_ARCHIVES);
  empty_signal(LE_INSPECT_ARCHIVE_CONTENT);
}

}  // namespace tavik::le_inspect_data
