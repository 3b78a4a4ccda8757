#pragma once
// The local stand-in service (testing/stand_in/stand_in.py) from C++ tests:
// started on free loopback ports in the constructor, stopped in the
// destructor (and by itself if this process dies), driven through its
// control API.

#include <sys/types.h>

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "config/app_config.h"

namespace tavik::testing {

class StandIn {
 public:
  // Stops the program when the stand-in does not come up. `arguments` go to
  // stand_in.py after the harness's own (e.g. "--keepalive-timeout", "0.3").
  explicit StandIn(std::vector<std::string> arguments = {});
  ~StandIn();
  StandIn(const StandIn&) = delete;
  StandIn& operator=(const StandIn&) = delete;

  // The three services with the test CA, to point the client at.
  config::ServiceHosts service_hosts() const;
  const std::string& chat_api_host() const { return chat_api_; }
  // Accepts TCP connections and never completes a TLS handshake.
  const std::string& stall_host() const { return stall_; }
  const std::string& ca_file() const { return ca_file_; }
  // A configuration document for TAVIK_CONFIG that points the program here.
  const std::string& config_file() const { return config_file_; }

  // Recorded requests, oldest first (an empty filter matches all): objects
  // with "service", "method", "path", "query", "headers" ([name, value]
  // pairs, names lower-case), "body_base64" and "body_text".
  nlohmann::json requests(std::string_view service = "", std::string_view path = "") const;
  // The first value of a header in a recorded request, or "" when absent.
  static std::string header(const nlohmann::json& request, std::string_view name);

  // A fault script (see testing/stand_in/tavik_stand_in/faults.py).
  void add_fault(const nlohmann::json& fault) const;
  // Forgets recorded requests and fault scripts.
  void reset() const;
  // Connections the stall listener has accepted.
  int stall_accepted() const;
  // PUT of seed state under /state/ (e.g. "inventories/<account>").
  void put_state(std::string_view path, const nlohmann::json& body) const;
  // GET of state under /state/ (e.g. "sent-messages").
  nlohmann::json get_state(std::string_view path) const;

 private:
  nlohmann::json control(std::string_view method, std::string_view path, const nlohmann::json* body) const;
  // A request to one service that returns once the service has answered it.
  void settle(const std::string& host) const;

  pid_t pid_ = -1;
  std::string chat_api_;
  std::string accounts_;
  std::string media_;
  std::string stall_;
  std::string control_;
  std::string ca_file_;
  std::string config_file_;
};

}  // namespace tavik::testing
