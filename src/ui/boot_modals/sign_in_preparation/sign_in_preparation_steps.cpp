/*
 * Holds the wording of the steps as constant data; the page draws one card per entry and demands
 * one acknowledgement for each.
 */
#include "src/ui/boot_modals/sign_in_preparation/sign_in_preparation_steps.h"

namespace tavik::boot_modals {

// An entry's position is its number in the page's acknowledgements, and its key must differ from
// the others to identify its card. The size is fixed in the header: a fourth entry won't compile
// until it is raised there, while a missing one would leave a blank card that still has to be
// acknowledged. The header's extern declaration gives this const array external linkage. Adjacent
// literals are joined as they stand, so each wrapped line needs its trailing space.
const std::array<PreparationStep, 3> kPreparationSteps{{
    {"CLOUD", "Never lose your history",
     "Your chats live on our servers, so your full history is always there — even if you lose your phone. A "
     "small thumbnail and your recent messages are also cached on this device for 30 days for quick access, "
     "then auto-cleared."},
    {"PRIVACY", "Chats are not encrypted",
     "This is so we can comply with local regulations and help spot illegal activity."},
    {"TIP", "Careful with “find me by username”",
     "“Find me by username” is OFF by default for a reason. Turning it on makes your account publicly "
     "searchable by @username to anyone on Tavik — not just your contacts, not just people who already have "
     "your phone number. A stranger who has never met you, never saved your number, and shares no mutual "
     "friends can find your profile and start a DM with you directly. This is different from every other way "
     "people find you here: phone-number discovery only works for someone who already has your real number "
     "saved as a contact, and name search only surfaces you to people with mutual context. Username search "
     "has none of that friction — it's built for businesses, creators, and support accounts that WANT to be "
     "found by strangers, not for personal, everyday chatting. If you turn this on, expect to be found by "
     "people you don't know, including cold-messages, sales pitches, and — like on any platform with public "
     "discoverability — scam or spam attempts. Turning it back off later stops NEW people from finding you "
     "this way, but it does not retroactively hide you from anyone who already found and messaged you while "
     "it was on. Only enable this if you actually want to be publicly reachable by username — most people "
     "should leave it off."},
}};

}  // namespace tavik::boot_modals
