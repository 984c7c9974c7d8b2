// libvips as the imaging benchmarks' peer, run in the benchmark's own
// process.
#pragma once

// Starts libvips once, with its operation cache off so that every iteration
// reads its file again.
void StartVips();
