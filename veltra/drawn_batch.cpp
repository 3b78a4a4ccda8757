/*
 * Holds one shared flag, set by a render and read and cleared by the host; asking twice before a
 * take counts once.
 */
#include "veltra/drawn_batch.h"

#include <utility>

#include "veltra/main_thread.h"

namespace veltra {

namespace {

bool& requested() {
  static bool asked = false;
  return asked;
}

}  // namespace

void acknowledge_batch_once_drawn() {
  assert_main_thread("acknowledge_batch_once_drawn");
  requested() = true;
}

bool take_batch_drawn_request() {
  assert_main_thread("take_batch_drawn_request");
  return std::exchange(requested(), false);
}

}  // namespace veltra
