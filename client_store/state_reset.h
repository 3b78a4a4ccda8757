#pragma once
// Internal: the per-file parts of testing::reset_store.

namespace app_client_store::detail {

void reset_db_name();
void reset_store_map();
void reset_deferred_writes();
void reset_pending_writes();
void reset_key_subscribers();
void reset_flush_hook();
void reset_store_ready();
void reset_durable_state();  // also resets hydration and flush rounds
void reset_hydration();
void reset_flush_rounds();

}  // namespace app_client_store::detail
