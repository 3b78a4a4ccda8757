/*
 * Hides the channel notice by setting its signal back to none.
 */
#include "src/ui/group_notices/channel_creation_notice.h"

namespace tavik::group_notices {

void dismiss_channel_creation_notice() { CHANNEL_CREATION_NOTICE.set(std::nullopt); }

}  // namespace tavik::group_notices
