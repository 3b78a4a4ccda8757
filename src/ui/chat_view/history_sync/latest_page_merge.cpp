#include "src/ui/chat_view/history_sync/latest_page_merge.h"

namespace tavik::history_sync {

std::optional<LatestPageMerge> merge_latest_page(const std::vector<wire::ChatMessage>& list,
                                                 const api::HistoryPage& page, std::uint32_t next_local_id,
                                                 const LatestPageContext& context) {
  (void)list;
  (void)page;
  (void)next_local_id;
  (void)context;
  return std::nullopt;
}

AppendedRows append_history_rows(std::vector<wire::ChatMessage> list,
                                 const std::vector<wire::MessageRow>& rows, std::uint32_t next_local_id,
                                 std::optional<std::string_view> own_account_id) {
  (void)rows;
  (void)own_account_id;
  return {std::move(list), next_local_id, 0};
}

}  // namespace tavik::history_sync
