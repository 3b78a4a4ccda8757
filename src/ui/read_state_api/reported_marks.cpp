/*
 * Raises one chat's mark in a capped map, leaving it alone when the new id is not higher.
 */
#include "src/ui/read_state_api/reported_marks.h"

namespace tavik::api {

// An equal id also returns false. The first entry dropped at the cap is the smallest chat id, not
// the oldest mark.
bool record_reported_mark(ReportedMarks& marks, std::string_view chat_id, std::int64_t message_id) {
  auto found = marks.find(chat_id);
  if (found != marks.end()) {
    if (found->second >= message_id) return false;
    found->second = message_id;
    return true;
  }
  while (marks.size() >= kMaxMarkedChats) marks.erase(marks.begin());
  marks.emplace(std::string(chat_id), message_id);
  return true;
}

}  // namespace tavik::api
