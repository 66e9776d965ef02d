// What happens when the user or the system stops the program (Ctrl+C, a
// termination or hang-up signal, the console window closed).
#pragma once

// cleanup runs first, then the program ends as the interruption would have
// ended it. cleanup runs in a signal handler (on Windows, in a thread of its
// own): it may only make calls that are safe there. A signal the caller
// has set to be ignored stays ignored.
void onInterruption(void (*cleanup)());
