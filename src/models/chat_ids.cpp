/*
 * Recognises the id of a chat between two accounts by splitting the text after the prefix at its
 * first "-".
 */
#include "src/models/chat_ids.h"

#include "src/models/account_number.h"

namespace tavik::models {

bool is_dm_chat_id(std::string_view chat_id) {
  if (!chat_id.starts_with(kDmChatIdPrefix)) return false;
  const std::string_view pair = chat_id.substr(kDmChatIdPrefix.size());
  const auto dash = pair.find('-');
  if (dash == std::string_view::npos) return false;
  const std::string_view first = pair.substr(0, dash);
  const std::string_view second = pair.substr(dash + 1);
  // With a strict order, two accounts share just one id: the same pair swapped is rejected.
  return is_canonical_account_id(first) && is_canonical_account_id(second) && first < second;
}

bool dm_chat_id_names(std::string_view chat_id, std::string_view account) {
  // Past this check the prefix and a dash are known to be there, so the split below needs no test
  // for a missing dash.
  if (account.empty() || !is_dm_chat_id(chat_id)) return false;
  const std::string_view pair = chat_id.substr(kDmChatIdPrefix.size());
  const auto dash = pair.find('-');
  return pair.substr(0, dash) == account || pair.substr(dash + 1) == account;
}

}  // namespace tavik::models
