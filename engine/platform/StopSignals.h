#pragma once

namespace engine {

// Ctrl-C (SIGINT) and SIGTERM as a request to stop, for programs whose loop can end the run cleanly: the
// handlers only note the signal, and the loop asks Requested() once per frame and stops in its own way
// (the application host quits as if its window were closed, so the game still saves). A second signal of
// the same kind stops the program at once, as if no handler were there, in case the loop never looks.
class StopSignals {
public:
    // Installs the handlers (again and again is harmless; a signal ignored by whoever started the program
    // stays ignored) and keeps SDL from installing its own.
    static void Install();
    // The signal that asked to stop (SIGINT or SIGTERM), or 0.
    static int Received();
    static bool Requested() { return Received() != 0; }
    // The signal's name ("SIGINT", "SIGTERM"), for messages.
    static const char* Name(int signal);
    // The conventional exit status of a program stopped by a signal: 128 + its number.
    static int ExitStatus(int signal) { return 128 + signal; }
};

}  // namespace engine
