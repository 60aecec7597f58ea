#pragma once
// Start-up and the event loop of the program.

namespace orv {

// Builds the theme and the window, shows it and runs the event loop until the window is closed.
int runApplication(int argc, char** argv);

}  // namespace orv
