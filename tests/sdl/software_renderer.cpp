// The backend's tests draw with SDL's software renderer, whose pixels they check exactly; the
// accelerated renderer is compared with it by a test of its own, where the display has one. Set
// before any test runs, it reaches the processes the tests start too (the app, xvfb-run).
#include <stdlib.h>

namespace {

const bool software_renderer = setenv("SDL_RENDER_DRIVER", "software", 0) == 0;

}  // namespace
