#pragma once
// Test support: the store kept in a folder of its own, opened and loaded as a
// program start does, and restarted as a normal exit and a new start would.
// Call with no store task running.

#include <filesystem>

namespace app_client_store::testing {

class StoreFolder {
 public:
  // A fresh account over a new, empty folder, opened and loaded; every
  // global re-reads the store.
  StoreFolder();
  // A fresh account again; the folder is removed.
  ~StoreFolder();
  StoreFolder(const StoreFolder&) = delete;
  StoreFolder& operator=(const StoreFolder&) = delete;

  // The final flush, the process state forgotten and a new start: only what
  // reached the database is read again. False when the flush failed.
  [[nodiscard]] bool restart();

 private:
  std::filesystem::path dir_;
};

}  // namespace app_client_store::testing
