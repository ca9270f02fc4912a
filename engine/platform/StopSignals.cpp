#include "engine/platform/StopSignals.h"

#include <SDL.h>

#include <csignal>
#include <initializer_list>

namespace engine {
namespace {

volatile std::sig_atomic_t gReceived = 0;

extern "C" void NoteStopSignal(int signal) {
    gReceived = signal;
}

}  // namespace

void StopSignals::Install() {
    // SDL would otherwise turn the signals into quit events, which only the window's event pump reads.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    struct sigaction action {};
    action.sa_handler = NoteStopSignal;
    sigemptyset(&action.sa_mask);
    // One shot: the handler gives way to the default after the first signal, so that a second one ends a
    // program that did not stop.
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    for (int signal : {SIGINT, SIGTERM}) {
        // A signal the starter chose to ignore (Ctrl-C for a shell's background job) stays ignored.
        struct sigaction old {};
        if (sigaction(signal, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
        sigaction(signal, &action, nullptr);
    }
}

int StopSignals::Received() {
    return gReceived;
}

const char* StopSignals::Name(int signal) {
    switch (signal) {
        case SIGINT:
            return "SIGINT";
        case SIGTERM:
            return "SIGTERM";
        default:
            return "a signal";
    }
}

}  // namespace engine
