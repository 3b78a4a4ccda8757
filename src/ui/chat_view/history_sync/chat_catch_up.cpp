/*
 * Works in three layers: a run picks the chats with the highest known message ids, fetches them
 * one after another, and hands each page either to the inbound-DM callback or to the local merge
 * and reconcile. The gap fill starts from the stored last-delivered mark, or from newer DM
 * activity, and moves the mark as pages are applied, so a later run resumes where this one got to.
 * The installed services are shared by all these steps, and each member is tested before its call
 * because it may be unset.
 */
#include "src/ui/chat_view/history_sync/chat_catch_up.h"

#include <algorithm>
#include <map>
#include <optional>

#include "client_store/store_map.h"
#include "client_store/typed_access.h"
#include "src/models/account_number.h"
#include "src/models/chat_ids.h"
#include "src/models/white_space.h"
#include "src/ui/chat_local/last_delivered.h"
#include "src/ui/chat_local/merge_fetched_rows.h"
#include "src/ui/chat_view/history_sync/history_sync.h"
#include "src/ui/chat_view/history_sync/message_reconcile.h"
#include "src/ui/local_store/proto/value_records.pb.h"
#include "src/ui/local_store/store_keys.h"
#include "src/ui/state/identity/identity.h"
#include "veltra/hook_registry.h"
#include "veltra/time.h"
#include "veltra/vdom/global_state.h"

namespace tavik::history_sync {

namespace {

constexpr std::uint32_t kCatchUpPageLimit = 50;
constexpr std::uint32_t kGapFillLimit = 200;

// Kept apart from the installed services, so replacing those does not restart the interval between
// runs. An empty last_start_ms means no run has started yet and lets the first one through.
struct CatchUpBookkeeping {
  std::optional<std::int64_t> last_start_ms;
  bool running = false;
};

veltra::GlobalState<CatchUpBookkeeping> CATCH_UP;
CatchUpBookkeeping& bookkeeping() { return *CATCH_UP; }

// Installed once for the process.
CatchUpServices& installed_services() {
  static CatchUpServices services;
  return services;
}

// Clears the running flag however the run ends (a cancelled task included).
struct RunningGuard {
  RunningGuard() { bookkeeping().running = true; }
  ~RunningGuard() { bookkeeping().running = false; }
  RunningGuard(const RunningGuard&) = delete;
  RunningGuard& operator=(const RunningGuard&) = delete;
};

void refresh() {
  if (const auto& tick = catch_up_services().queue_refresh_tick) tick();
}

// Chat id -> highest known message id, newest 25 first.
std::vector<std::pair<std::string, std::int64_t>> recent_chats() {
  std::map<std::string, std::int64_t> highest;
  const auto offer = [&](const std::string& chat_id, std::int64_t id) {
    // emplace leaves an existing entry alone, so the larger id is taken by hand: a mark of 1001
    // and DM activity of 5000 give 5000, while 1002 and 2 stay 1002.
    auto [entry, inserted] = highest.emplace(chat_id, id);
    if (!inserted) entry->second = std::max(entry->second, id);
  };
  for (const std::string& key : app_client_store::keys_with_prefix(local_store::kLastDeliveredPrefix)) {
    const auto mark = app_client_store::get_value<store::I64Value>(key);
    // A key without a readable mark still lists its chat, with 0, which makes catch_up_chat load
    // the newest page instead of filling a gap.
    offer(key.substr(local_store::kLastDeliveredPrefix.size()), mark ? mark->value() : 0);
  }
  if (const auto& known = catch_up_services().known_dm_activity) {
    for (const auto& [chat_id, id] : known()) offer(chat_id, id);
  }
  std::vector<std::pair<std::string, std::int64_t>> chats(highest.begin(), highest.end());
  std::ranges::stable_sort(chats, [](const auto& a, const auto& b) { return a.second > b.second; });
  if (chats.size() > kCatchUpMaxChats) chats.resize(kCatchUpMaxChats);
  return chats;
}

google::protobuf::RepeatedPtrField<wire::MessageRow> row_field(const std::vector<wire::MessageRow>& rows) {
  google::protobuf::RepeatedPtrField<wire::MessageRow> field;
  for (const auto& row : rows) *field.Add() = row;
  return field;
}

veltra::Task<void> catch_up_chat(std::string chat_id, std::int64_t known, std::string own_id) {
  // Without a known id there is no cursor to page from, so one page of the newest rows replaces
  // the gap fill. apply_caught_up_page already reconciles it for chats that are not DMs, hence no
  // second fetch.
  if (known == 0) {
    auto page = co_await sync_chat_history(chat_id, kCatchUpPageLimit, std::nullopt);
    if (page && !page->rows.empty() && apply_caught_up_page(chat_id, page->rows, own_id).first > 0) refresh();
    co_return;
  }

  bool added = false;
  std::int64_t cursor = known;
  while (true) {
    auto page = co_await sync_chat_after(chat_id, cursor, kGapFillLimit);
    if (!page || page->rows.empty()) break;
    const auto [count, highest] = apply_caught_up_page(chat_id, page->rows, own_id);
    added = added || count > 0;
    // Written after each applied page, so a run cancelled midway resumes behind the last page
    // taken. A DM page nobody takes reports 0, which leaves the mark alone and ends the loop at
    // the check below.
    if (highest >= 1) chat_local::bump_last_delivered(chat_id, highest);
    // A page that does not move past the cursor would repeat forever.
    if (highest <= cursor) break;
    cursor = highest;
  }
  if (added) refresh();
  if (models::is_dm_chat_id(chat_id)) co_return;

  // Gap fill only brings new rows; older rows may have been edited or deleted.
  auto latest = co_await sync_chat_history(chat_id, kCatchUpPageLimit, std::nullopt);
  if (latest && !latest->rows.empty()) reconcile_fetched_rows(chat_id, row_field(latest->rows));
}

}  // namespace

void set_catch_up_services(CatchUpServices services) { installed_services() = std::move(services); }

const CatchUpServices& catch_up_services() { return installed_services(); }

VELTRA_REGISTER_HOOKS(CatchUpServices, &installed_services(), sync_self_notes, flush_deferred_user_state_push,
                      known_dm_activity, account_display_name, deliver_inbound_dm, queue_refresh_tick);

veltra::Task<void> catch_up_recent_chats() {
  auto& state = bookkeeping();
  const std::int64_t now = veltra::wall_clock_unix_ms();
  if (state.last_start_ms && now - *state.last_start_ms < kCatchUpMinIntervalMs) co_return;
  // Tested before the start time is written, so a call refused here does not push the next run
  // back. Nothing is awaited between this check and the guard, so two calls on the main thread
  // cannot both get past it.
  if (state.running) co_return;
  state.last_start_ms = now;
  RunningGuard running;

  if (const auto& sync = catch_up_services().sync_self_notes) co_await sync();
  if (const auto& flush = catch_up_services().flush_deferred_user_state_push) flush();

  const std::string own_id = identity::signed_in_account_id().value_or("");
  for (auto& [chat_id, known] : recent_chats()) co_await catch_up_chat(std::move(chat_id), known, own_id);
}

std::pair<std::size_t, std::int64_t> apply_caught_up_page(std::string_view chat_id,
                                                          const std::vector<wire::MessageRow>& rows,
                                                          std::string_view own_account_id) {
  std::int64_t highest = 0;
  // Own rows count here although the DM branch skips them, so the mark passes them and they are
  // not fetched again.
  for (const auto& row : rows) highest = std::max(highest, row.message_id());

  if (!models::is_dm_chat_id(chat_id)) {
    const auto field = row_field(rows);
    const std::size_t added = chat_local::merge_fetched_rows(chat_id, field, own_account_id);
    reconcile_fetched_rows(chat_id, field);
    return {added, highest};
  }

  const auto& services = catch_up_services();
  if (!services.deliver_inbound_dm) {
    // Nothing takes these rows: the mark stays so that a later run, with the
    // inbound path in place, fetches them again.
    return {0, 0};
  }
  std::size_t added = 0;
  for (const auto& row : rows) {
    if (row.author_id() == own_account_id) continue;
    std::string name = services.account_display_name ? services.account_display_name(row.author_id()) : "";
    // A blank name, or one that is itself an account id, would tell the reader nothing, so the
    // chat id is passed on instead.
    if (models::trim_white_space(name).empty() || models::account_number_from_key(name)) name = chat_id;
    services.deliver_inbound_dm(
        {std::string(chat_id), std::move(name), row.body(), row.message_id(), "opaque-dm"});
    ++added;
  }
  if (highest > 0) chat_local::bump_last_delivered(chat_id, highest);
  return {added, highest};
}

namespace testing {
void reset_catch_up_services() { installed_services() = CatchUpServices{}; }
}  // namespace testing

}  // namespace tavik::history_sync
