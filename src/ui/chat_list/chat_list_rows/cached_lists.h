#pragma once
// Each chat's cached message list, loaded and decoded at most once while one
// build runs, so the rows and the Home feed built from them in one render
// share the work. Holds copies: it never sees later saves, so keep one only
// for the length of a build. Main thread only.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "wire/proto/chat_messages.pb.h"

namespace tavik::chat_list {

class CachedLists {
 public:
  // The chat's cached list (load_cached_chat_messages); empty when none.
  // The reference stays valid while this object lives.
  const std::vector<wire::ChatMessage>& of(std::string_view chat_id);

 private:
  std::map<std::string, std::vector<wire::ChatMessage>, std::less<>> lists_;
};

}  // namespace tavik::chat_list
