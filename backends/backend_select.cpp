/*
 * Builds the one backend on the first call to backend(). It resets the viewer first, exits with
 * status 2 if the viewer's key script has an error, and then picks the offline or live backend by
 * the settings. restart_offline_backend reloads the settings and swaps in a fresh offline backend.
 */
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "backends/offline.h"
#include "machine/backend.h"
#include "machine/settings.h"
#include "viewer/viewer.h"

std::unique_ptr<Backend> make_offline_backend();
std::unique_ptr<Backend> make_live_backend();
void forget_offline_backend(Backend* b);

static std::unique_ptr<Backend> instance;

Backend& backend() {
  if (!instance) {
    const PlatformSettings& settings = platform_settings();
    reset_viewer();
    if (!viewer_key_script_error().empty()) {
      std::fprintf(stderr, "mode13: %s\n", viewer_key_script_error().c_str());
      std::exit(2);
    }
    instance = settings.offline ? make_offline_backend() : make_live_backend();
  }
  return *instance;
}

void restart_offline_backend() {
  reload_platform_settings();
  if (instance) {
    // The old backend is shut down and forgotten while it still exists, before the assignment
    // below destroys it.
    instance->shutdown();
    forget_offline_backend(instance.get());
  }
  reset_viewer();
  instance = make_offline_backend();
}
