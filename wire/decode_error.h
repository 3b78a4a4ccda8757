#pragma once
// Why bytes did not decode as a record: the path to the failing field and
// the cause. Protobuf itself only says that a parse failed.

#include <string>
#include <vector>

namespace tavik::wire {

// One record on the path. `field` is empty when the failure lies in the
// record itself (a malformed key); a oneof member is named by its oneof
// ("frame", "kind") and a field the record does not know by "#" and its number.
struct FieldStep {
  std::string record;
  std::string field;
  bool operator==(const FieldStep&) const = default;
};

struct DecodeError {
  std::vector<FieldStep> path;  // innermost first
  std::string reason;

  // "IceCandidate.sdp_mline_index in CallSignalFrame.kind in WireFrame.frame:
  // malformed or truncated number"
  std::string text() const;

  bool operator==(const DecodeError&) const = default;
};

}  // namespace tavik::wire
