#include "src/ui/chat_local/seen_map.h"

#include "client_store/typed_access.h"
#include "src/ui/local_store/store_keys.h"

namespace tavik::chat_local {

SeenMap decode_seen_map(std::string_view chat_id) {
  return app_client_store::get_value<SeenMap>(local_store::seen_key(chat_id)).value_or(SeenMap{});
}

}  // namespace tavik::chat_local
