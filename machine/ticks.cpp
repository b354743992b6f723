/*
 * Holds the shared tick count and forwards tick waits to the backend.
 */
#include "machine/ticks.h"

#include "machine/backend.h"

std::atomic<int32_t> frame_counter{0};

void wait_next_tick() { backend().wait_next_tick(); }
