#include "src/ui/calls/start_call.h"

#include "veltra/logging.h"

namespace tavik::calls {

void start_call(std::string_view chat, bool video, bool is_group) {
  veltra::log::logger("calls")->info("start_call: chat={} video={} group={} (calls are not available yet)",
                                     chat, video, is_group);
}

}  // namespace tavik::calls
