/*
 * The static's initializer runs at the first call alone, so a failed start is not retried.
 */
#include "bench/vips_peer.h"

#include <vips/vips.h>

void StartVips() {
    static const bool started = [] {
        if (VIPS_INIT("benchmark") != 0) return false;
        vips_cache_set_max(0);
        return true;
    }();
    (void)started;
}
