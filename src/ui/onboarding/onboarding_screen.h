#pragma once
// OnboardingScreen: completes an account after sign-in. It asks for a display
// name and a phone number (country picker and national digits), then runs
// the sign-up completion (signup_completion.h) and hands back through
// on_done. Shown for a pending sign-up that a sign-in flow landed, and for a
// signed-in account that lacks a phone number or a display name. It covers
// the whole window and holds FULL_SCREEN_PAGE_ACTIVE true while mounted. At
// mount it asks the network for the country (until the user picks one).
// Nothing of it is stored. Main thread only.

#include <cstddef>
#include <string>
#include <string_view>

#include "veltra/vdom/callback.h"
#include "veltra/vdom/element.h"

namespace tavik::onboarding {

struct OnboardingScreenProps {
  veltra::Callback<> on_done;
  bool operator==(const OnboardingScreenProps&) const = default;
};

veltra::Element OnboardingScreen(const OnboardingScreenProps& props);

// The first `count` characters (code points) of a text; a byte that starts
// no well-formed character counts as one.
std::string first_chars(std::string_view text, std::size_t count);

// The characters '0' to '9' of a text, in order, at most `max` of them.
std::string phone_digits_of(std::string_view text, std::size_t max);

}  // namespace tavik::onboarding
