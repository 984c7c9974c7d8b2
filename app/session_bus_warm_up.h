// The connection to the session bus, which Qt makes when the main window's
// menu bar and the accessibility bridge first ask for it. Run on a
// StartupWarmUp thread as soon as the application exists, so that where no
// bus answers, the wait for that answer passes while the main window is
// built. Qt keeps the one connection for the whole process.
#pragma once

void ConnectSessionBus();
