/*
 * Makes the one backend of the process on first use, offline or live as the platform settings
 * choose, and can swap it for a fresh offline one. A keys error in the settings ends the run with
 * status 255 before any backend or viewer is set up.
 */
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/backend.h"
#include "platform/offline.h"
#include "platform/settings.h"
#include "platform/viewer.h"

std::unique_ptr<Backend> make_offline_backend();
std::unique_ptr<Backend> make_live_backend();
void forget_offline_backend(Backend* b);

// Null until backend() first runs; restart_offline_backend replaces it.
static std::unique_ptr<Backend> instance;

Backend& backend() {
  if (!instance) {
    const PlatformSettings& settings = platform_settings();
    if (!settings.keys_error.empty()) {
      std::fprintf(stderr, "mode13: %s\n", settings.keys_error.c_str());
      std::exit(255);
    }
    reset_viewer();
    instance = settings.offline ? make_offline_backend() : make_live_backend();
  }
  return *instance;
}

void restart_offline_backend() {
  reload_platform_settings();
  if (instance) {
    instance->shutdown();
    forget_offline_backend(instance.get());
  }
  reset_viewer();
  instance = make_offline_backend();
}
