/*
 * Builds the page's overlay roots by pushing one element per slot in a fixed order, which is also
 * the paint order. Nothing is skipped when an overlay has nothing to show, because the number and
 * order of the pushes must stay the same from render to render.
 */
#include "src/ui/app/overlay_layer.h"

#include "src/ui/boot_modals/ban_notice_modal.h"
#include "src/ui/boot_modals/censor_notice_modal.h"
#include "src/ui/boot_modals/dm_resolve_notice_modal.h"
#include "src/ui/boot_modals/group_lock_notice_modal.h"
#include "src/ui/boot_modals/report_result_modal.h"
#include "src/ui/boot_modals/sign_in_preparation/sign_in_preparation.h"
#include "src/ui/boot_modals/upload_limit_modal.h"
#include "src/ui/call_overlay/call_overlay.h"
#include "src/ui/components/server_card/server_card.h"
#include "src/ui/file_viewer/file_viewer_overlay.h"
#include "src/ui/group_notices/modals/notice_modals.h"
#include "src/ui/pin_gate/overlays/pin_gate_overlays.h"
#include "src/ui/state/le_mode/le_mode.h"

namespace tavik::app {

// Only appends: what the caller already put into `roots`, such as the application frame, stays in
// front and is painted below. A slot added or removed here also changes kOverlayLayerSlots and the
// positions that the overlay tests expect.
void append_overlay_layer(std::vector<veltra::Element>& roots,
                          const app_background::AppBackgroundTasksProps& background) {
  using veltra::component;
  roots.push_back(component(components::ServerCardOverlay));
  roots.push_back(component(file_viewer::FileViewerOverlay));
  roots.push_back(component(boot_modals::BanNoticeModal));
  roots.push_back(component(boot_modals::UploadLimitModal));
  roots.push_back(component(boot_modals::LoginPreparingOverlay));
  roots.push_back(component(boot_modals::DmResolveNoticeModal));
  roots.push_back(component(group_notices::RoleSyncFailureModal));
  roots.push_back(component(boot_modals::ReportResultModal));
  roots.push_back(component(boot_modals::GroupLockNoticeModal));
  roots.push_back(component(boot_modals::CensorNoticeModal));
  roots.push_back(component(group_notices::ChannelCreationNoticeModal));
  // An inspector never sees or answers calls.
  roots.push_back(le_mode::is_le_mode_active() ? veltra::empty() : component(call_overlay::CallOverlay));
  // The call slot before this one is filled with an empty element when calls are hidden, so this
  // and the following slots keep their index when the mode changes. Standing after the call
  // overlay, the PIN gate's overlays would paint above a call.
  roots.push_back(component(pin_gate::OcdPinPromptOverlay));
  roots.push_back(component(pin_gate::ActionConfirmOverlay));
  roots.push_back(component(pin_gate::OcdAppLockOverlay));
  roots.push_back(component(pin_gate::ResetPinFromEmailOverlay));
  roots.push_back(component(app_background::AppBackgroundTasks, background));
}

}  // namespace tavik::app
