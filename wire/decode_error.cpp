/*
 * Joins the steps innermost first, then adds the reason; with an empty path the reason stands
 * alone.
 */
#include "wire/decode_error.h"

namespace tavik::wire {

std::string DecodeError::text() const {
  std::string out;
  for (const FieldStep& step : path) {
    if (!out.empty()) out += " in ";
    out += step.record;
    if (!step.field.empty()) out += "." + step.field;
  }
  if (!out.empty()) out += ": ";
  return out + reason;
}

}  // namespace tavik::wire
