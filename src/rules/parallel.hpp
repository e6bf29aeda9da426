#pragma once
// How the exact math runs its independent parts: on threads of their own where the platform has
// them, one after another where it has none (a web page built without threads).
#include <future>

namespace zestrel::rules {

inline constexpr std::launch kParallel =
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    std::launch::deferred;
#else
    std::launch::async;
#endif

}  // namespace zestrel::rules
