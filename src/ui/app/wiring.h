#pragma once
// The composition root: the one place that fills the lower layers' service
// structs and hooks and starts the long-lived loops. App calls it once as it
// mounts; tests call it with fakes at the edges.
//
// The edges stay outside it: the page is the installed veltra::Document, the
// network the service hosts (the configuration's, or the stand-in a test
// points at), the desktop the installed veltra::Notifier and UrlOpener, the
// machine's connectivity the installed veltra::NetworkMonitor.

#include <optional>
#include <span>
#include <string_view>

#include "src/ui/chat_messages_api/outbox_media.h"

namespace tavik::app {

struct WiringEdges {
  // The store of queued media bytes and their upload. Without one, the
  // page's outbox media database is used (no upload yet: media entries wait).
  std::optional<api::OutboxMediaBackend> outbox_media;
};

// Installs every service and hook that has a provider, and spawns the store's
// tasks (hydrate, flush, watch), the store's one notice about what opening
// it found, the chat-local flush loop and the page's account-refresh bridge
// into the current scope: they end with it. Main
// thread, inside a component (App's first render).
void wire_application(const WiringEdges& edges = {});

// What the wiring root leaves unfilled because its provider does not exist
// yet. `partial`: the member is filled with the part that exists.
struct MissingProvider {
  std::string_view service;
  std::string_view reason;
  std::string_view built_by;
  bool partial = false;
};

std::span<const MissingProvider> missing_providers();

}  // namespace tavik::app
