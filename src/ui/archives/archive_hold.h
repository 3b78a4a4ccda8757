#pragma once
// Imported chats only on this device (an upload still to go through, or one
// the service refused for its size) outlive a sign-out that did not name
// them: the Log Out dialog names them and its confirmation removes them, but
// a sign-out the user never confirmed (a forgotten app-lock PIN, a locked
// login PIN, an expired sign-up, another account signing in) sets them aside
// for their account instead. They wait outside the account's "app." keys and
// body folder, which the sign-out's wipe removes:
//   "archives_held.<account>.<word>"  the held entries of one source, stored
//                                     as the source's list stores them
//   <body folder>_held/<account>/     their body files
// and the account's next sign-in on this device lists them again, still
// only on this device until an upload pass takes them up (the next start's,
// or the Log Out dialog's). Another account never sees them. Main thread
// only.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "src/ui/archives/archive_records.h"

namespace tavik::archives {

std::string held_archives_key(std::string_view account, ArchiveSource source);
// Empty for an account id that cannot name a folder.
std::filesystem::path held_body_folder(std::string_view account);

// Sets the account's device-only archives of every source aside (added to
// what an earlier sign-out held); their entries stay in the lists for the
// wipe to remove. How many were held.
std::size_t hold_device_only_archives(std::string_view account);

struct HeldRestore {
  std::size_t restored = 0;    // listed again, their bodies back
  std::size_t still_held = 0;  // their bodies could not be moved back
};

// Lists the archives held for the account again, after each source's
// entries, and moves their bodies back. An archive leaves the held key only
// once its body is back and its entry listed; one whose body cannot be moved
// stays held, body and all, for the next try (the next sign-in, or the next
// start of the background tasks), and the held folder goes only when
// nothing is left in it.
HeldRestore restore_held_archives(std::string_view account);

// True the first time it is asked while the account's held archives could
// not all come back, false after that until they have: the user is told
// once, not at every try.
bool tell_of_held_archives_once(std::string_view account);

}  // namespace tavik::archives
