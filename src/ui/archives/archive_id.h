#pragma once
// Identifiers of imported archives. Main thread only.

#include <cstdint>
#include <string>
#include <string_view>

#include "veltra/vdom/process_signal.h"

namespace tavik::archives {

// A slug of the title, "-" and the import's Unix milliseconds; "archive-"
// and the milliseconds when the slug is empty. The slug keeps ASCII digits
// and ASCII letters (lower-cased), turns each Unicode white-space character
// into "-" (runs are kept) and drops everything else, then loses its outer
// dashes: "  Grand  Ma " at 1234 ms gives "grand--ma-1234".
//
// The milliseconds are the clock's, or one more than the last id's when the
// clock has not moved past it, so two ids made in one millisecond differ.
std::string make_archive_id(std::string_view title);

// The milliseconds of the last id made in this run (0 before the first);
// kept across sign-outs.
inline std::int64_t no_archive_id_yet() { return 0; }
inline veltra::ProcessSignal<std::int64_t> LAST_ARCHIVE_ID_MS{no_archive_id_yet};

// "archive-chat:" + the archive id: the chat id of an archive for its
// last-opened stamp.
std::string archive_chat_id(std::string_view archive_id);

}  // namespace tavik::archives
