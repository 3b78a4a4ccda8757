/*
 * Runs the store in a temporary folder, named through an environment variable that must be set
 * before the start sequence of init, hydration and signal reload. Leaving or restarting first
 * forgets the process state, which closes the database.
 */
#include "client_store/testing/store_folder.h"

#include <stdlib.h>

#include <stdexcept>

#include <string>

#include "client_store/init.h"
#include "client_store/store_tasks.h"
#include "client_store/testing/fresh_account.h"
#include "veltra/testing/run.h"
#include "veltra/vdom/global_signal.h"

namespace app_client_store::testing {

namespace {

constexpr const char* kDataDirVariable = "TAVIK_DATA_DIR";

void start_program() {
  init("app-chat-store");
  veltra::testing::run_task(hydrate_store());
  // Signals may have loaded from the store while it was empty, so they read again now that the
  // rows are in.
  veltra::reset_all_global_signals();
}

}  // namespace

StoreFolder::StoreFolder() {
  start_fresh_account();
  std::string pattern = (std::filesystem::temp_directory_path() / "tavik-store-XXXXXX").string();
  // mkdtemp fills in the X characters in place, so afterwards pattern holds the real path.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("StoreFolder: mkdtemp failed");
  dir_ = pattern;
  setenv(kDataDirVariable, dir_.c_str(), 1);
  start_program();
}

StoreFolder::~StoreFolder() {
  start_fresh_account();
  unsetenv(kDataDirVariable);
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
}

bool StoreFolder::restart() {
  // Must come before the reset, which drops pending writes.
  if (!flush_now()) return false;
  start_fresh_account();
  start_program();
  return true;
}

}  // namespace app_client_store::testing
