#include <memory>

#include "platform/backend.h"
#include "platform/offline.h"
#include "platform/settings.h"

std::unique_ptr<Backend> make_offline_backend();
std::unique_ptr<Backend> make_live_backend();
void forget_offline_backend(Backend* b);

static std::unique_ptr<Backend> instance;

Backend& backend() {
  if (!instance) instance = platform_settings().offline ? make_offline_backend() : make_live_backend();
  return *instance;
}

void restart_offline_backend() {
  reload_platform_settings();
  if (instance) {
    instance->shutdown();
    forget_offline_backend(instance.get());
  }
  instance = make_offline_backend();
}
