#pragma once

// Lets a running event loop handle its pending events (repaints, input) for a moment inside a
// long loop on the user-interface thread. Does nothing when the program has no event loop.
void cooperativeYield();
