#pragma once
// One group's channel-access answer, gathered from its pages and checked
// before anything is applied: every page of one answer carries the same
// (view_acl_epoch, searchability_revision) pair, every record is a UUID
// channel of the page's epoch that no other record named, and there are at
// most 500 records. Pure functions over the records.

#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "src/ui/groups_api/channel_access.h"
#include "src/ui/groups_api/proto/group_records.pb.h"

namespace tavik::group_config_sync {

inline constexpr std::size_t kMaxChannelAccessRecords = 500;

// 8-4-4-4-12 hexadecimal digits of either case, joined by "-".
bool is_uuid_text(std::string_view text);

struct ChannelAccessAnswer {
  groups_api::ChannelAccessEntries entries;  // by trimmed channel id
  std::int64_t view_acl_epoch = 0;
  std::int64_t searchability_revision = 0;
};

class ChannelAccessCollector {
 public:
  // Adds the page's records; false when the page voids the whole answer
  // (another pair than the pages before, a bad or repeated record, more than
  // 500 records). Once false, the answer must not be used.
  bool take(const groups_api::ListChannelAccessResponse& page);
  const ChannelAccessAnswer& answer() const { return answer_; }

 private:
  ChannelAccessAnswer answer_;
  bool has_pair_ = false;
};

// What the last applied answer of a group wrote.
struct AppliedChannelAccess {
  std::set<std::string, std::less<>> channel_ids;
  std::int64_t view_acl_epoch = 0;
  std::int64_t searchability_revision = 0;
  bool operator==(const AppliedChannelAccess&) const = default;
};

// Whether the answer may be applied: a pair of non-negative values, a
// revision at least the group's known one, and, after an applied answer
// (`applied`, may be null), a higher revision or the same revision with an
// epoch at least the applied one.
bool is_current_answer(const ChannelAccessAnswer& answer, std::int64_t known_revision,
                       const AppliedChannelAccess* applied);

// `entries` without the channels the group's last answer wrote, with the
// answer's records in their place.
groups_api::ChannelAccessEntries with_answer_applied(groups_api::ChannelAccessEntries entries,
                                                     const AppliedChannelAccess* applied,
                                                     const ChannelAccessAnswer& answer);

// What applying the answer leaves as the group's applied record.
AppliedChannelAccess applied_record(const ChannelAccessAnswer& answer);

}  // namespace tavik::group_config_sync
