#pragma once
// The import of an export's text, whichever app wrote it: the source's
// parser turns it into archive chats, or says why it cannot. Pure: nothing is
// stored, and the clock is the caller's.

#include <cstddef>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "src/ui/archives/archive_parsers/import_clock.h"
#include "src/ui/archives/archive_records.h"

namespace tavik::archives {

// The chats of the export, each with `current_user` = `chosen_sender`, the
// clock's `imported_at` and `cloud_synced` false; or the parser's error
// text. WhatsApp and WeChat give one chat named from `archive_name` (WeChat
// only when it is not blank); Telegram one per chat with messages, titled
// from the export.
std::expected<std::vector<ArchiveChat>, std::string> import_archive(ArchiveSource source,
                                                                    std::string_view text,
                                                                    std::string_view chosen_sender,
                                                                    std::string_view archive_name,
                                                                    const ImportClock& clock);

// The names the user may pick as "me": distinct, in ascending byte order.
std::vector<std::string> collect_archive_senders(ArchiveSource source, std::string_view text);
// At most this many senders are offered as "me".
inline constexpr std::size_t kMaxOfferedSenders = 50;

// The senders offered as "me" (OfferedSenders, import_clock.h): those with
// the most messages when there are more than `limit`.
OfferedSenders offer_archive_senders(ArchiveSource source, std::string_view text,
                                     std::size_t limit = kMaxOfferedSenders);

}  // namespace tavik::archives
