#pragma once
// Asking for a flush round. The flush task sleeps while nothing is pending:
// every write to the store asks, and so does whoever keeps data in front of
// the store for the flush hook. A round runs within 500 ms of the first ask
// after the last round. Main thread only.

#include "veltra/notify.h"

namespace app_client_store {

void request_flush();

namespace detail {
// What the flush task waits on; process-wide, as the task is.
veltra::Notify& flush_requests();
}  // namespace detail

}  // namespace app_client_store
