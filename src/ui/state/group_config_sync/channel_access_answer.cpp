/*
 * Gathers the pages of one channel-access listing into a single answer, decides whether that
 * answer is recent enough, and works out the entry map and bookkeeping that follow from applying
 * it. A collector is fed the pages in turn, and its answer counts only if no page was refused. The
 * caller then runs the currency check before the merge, because the merge itself checks nothing.
 */
#include "src/ui/state/group_config_sync/channel_access_answer.h"

#include "src/models/white_space.h"

namespace tavik::group_config_sync {

namespace {

bool is_hex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

groups_api::ChannelAccess access_of(const groups_api::ChannelAccessRecord& record) {
  return {{record.view_roles().begin(), record.view_roles().end()},
          {record.send_roles().begin(), record.send_roles().end()},
          record.view_all(),
          record.send_all()};
}

}  // namespace

bool is_uuid_text(std::string_view text) {
  // The length is 32 digits plus 4 dashes; checking it first also keeps every index below in
  // range.
  if (text.size() != 36) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool dash_place = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash_place ? text[i] != '-' : !is_hex(text[i])) return false;
  }
  return true;
}

bool ChannelAccessCollector::take(const groups_api::ListChannelAccessResponse& page) {
  // The first page sets the pair that later pages must match, so a listing that changed between
  // two requests is refused instead of mixed.
  if (has_pair_ && (page.view_acl_epoch() != answer_.view_acl_epoch ||
                    page.searchability_revision() != answer_.searchability_revision)) {
    return false;
  }
  has_pair_ = true;
  answer_.view_acl_epoch = page.view_acl_epoch();
  answer_.searchability_revision = page.searchability_revision();
  for (const auto& record : page.access()) {
    const std::string_view id = models::trim_white_space(record.channel_uuid());
    if (!is_uuid_text(id) || record.view_acl_epoch() != page.view_acl_epoch()) return false;
    // emplace never overwrites, so its false result is how a channel named twice, on one page or
    // on two, is noticed.
    if (!answer_.entries.emplace(std::string(id), access_of(record)).second) return false;
    if (answer_.entries.size() > kMaxChannelAccessRecords) return false;
  }
  return true;
}

bool is_current_answer(const ChannelAccessAnswer& answer, std::int64_t known_revision,
                       const AppliedChannelAccess* applied) {
  if (answer.view_acl_epoch < 0 || answer.searchability_revision < 0) return false;
  if (answer.searchability_revision < known_revision) return false;
  if (!applied) return true;
  // The revision decides and the epoch only breaks ties: after revision 2 with epoch 5, revision 3
  // with epoch 1 passes, while revision 2 with epoch 4 does not.
  if (answer.searchability_revision != applied->searchability_revision) {
    return answer.searchability_revision > applied->searchability_revision;
  }
  return answer.view_acl_epoch >= applied->view_acl_epoch;
}

groups_api::ChannelAccessEntries with_answer_applied(groups_api::ChannelAccessEntries entries,
                                                     const AppliedChannelAccess* applied,
                                                     const ChannelAccessAnswer& answer) {
  if (applied) {
    // Erasing first drops channels that the new answer no longer lists; overwriting alone would
    // leave them behind.
    for (const std::string& channel_id : applied->channel_ids) entries.erase(channel_id);
  }
  for (const auto& [channel_id, access] : answer.entries) entries.insert_or_assign(channel_id, access);
  return entries;
}

AppliedChannelAccess applied_record(const ChannelAccessAnswer& answer) {
  AppliedChannelAccess record;
  for (const auto& entry : answer.entries) record.channel_ids.insert(entry.first);
  record.view_acl_epoch = answer.view_acl_epoch;
  record.searchability_revision = answer.searchability_revision;
  return record;
}

}  // namespace tavik::group_config_sync
