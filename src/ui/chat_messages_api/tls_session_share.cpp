#include "src/ui/chat_messages_api/tls_session_share.h"

#include <array>
#include <cstddef>
#include <mutex>

namespace tavik::api {

namespace {

// One lock per kind of data curl shares, taken while a worker reads or
// writes it.
std::array<std::mutex, CURL_LOCK_DATA_LAST>& share_locks() {
  static std::array<std::mutex, CURL_LOCK_DATA_LAST> locks;
  return locks;
}

void lock_share(CURL*, curl_lock_data data, curl_lock_access, void*) {
  share_locks()[static_cast<std::size_t>(data)].lock();
}

void unlock_share(CURL*, curl_lock_data data, void*) {
  share_locks()[static_cast<std::size_t>(data)].unlock();
}

}  // namespace

CURLSH* tls_session_share() {
  // Kept for the life of the process: an easy handle may use it until the
  // last client has stopped.
  static CURLSH* const share = []() -> CURLSH* {
    CURLSH* made = curl_share_init();
    if (made == nullptr) return nullptr;
    if (curl_share_setopt(made, CURLSHOPT_LOCKFUNC, &lock_share) != CURLSHE_OK ||
        curl_share_setopt(made, CURLSHOPT_UNLOCKFUNC, &unlock_share) != CURLSHE_OK ||
        curl_share_setopt(made, CURLSHOPT_SHARE, static_cast<long>(CURL_LOCK_DATA_SSL_SESSION)) !=
            CURLSHE_OK) {
      curl_share_cleanup(made);
      return nullptr;
    }
    return made;
  }();
  return share;
}

}  // namespace tavik::api
