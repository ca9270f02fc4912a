/*
 * Logs an exception escaping a routine, which then finishes normally, so an awaiting routine
 * resumes.
 */
#include "engine/core/Routine.h"

#include <exception>

#include "engine/core/Log.h"

namespace engine {

void Routine::promise_type::unhandled_exception() {
    try {
        // Rethrows the current exception so the handlers can sort it by type.
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("Routine stopped by an exception: ") + e.what());
    } catch (...) {
        Log::Error("Routine stopped by an unknown exception");
    }
}

}  // namespace engine
