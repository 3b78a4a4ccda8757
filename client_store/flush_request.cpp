/*
 * Holds the one process-wide notifier through which flush requests wake the waiting task.
 */
#include "client_store/flush_request.h"

namespace app_client_store {

veltra::Notify& detail::flush_requests() {
  static auto* requests = new veltra::Notify;
  return *requests;
}

void request_flush() { detail::flush_requests().notify(); }

}  // namespace app_client_store
