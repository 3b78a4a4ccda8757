#pragma once
// The "client_store" log target: problems of the durable medium.

#include <spdlog/logger.h>

#include <memory>

namespace app_client_store::detail {

std::shared_ptr<spdlog::logger> store_log();

}  // namespace app_client_store::detail
