#include "src/ui/app/render_screen.h"

#include "src/ui/onboarding/onboarding_screen.h"

namespace tavik::app {

using veltra::Element;

Element render_screen(const screens::Onboarding&, const ScreenContext& c) {
  const ShellHandlers& h = c.handlers;
  return veltra::component(onboarding::OnboardingScreen, {.on_done = [h] { h.onboarding_done(); }});
}

}  // namespace tavik::app
