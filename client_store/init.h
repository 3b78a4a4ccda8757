#pragma once
// Opening the client store: the program's main names its database once.

#include <optional>
#include <string>
#include <string_view>

namespace app_client_store {

// Records the database name on the first call. A later call with the same
// name does nothing; one with another name stops the program.
void init(std::string_view db_name);

// The recorded name, none before init. Safe from any thread.
std::optional<std::string> db_name();

}  // namespace app_client_store
