// What the leak checker needs to report only our leaks in the test process: system libraries'
// own leftovers are not ours to mend.
#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <stdlib.h>

#include <array>

// Mesa's GL driver stays loaded to the end of the process. Mesa unloads it when the last EGL
// display goes (SDL terminates its display when a window test ends), and what the driver's
// globals held then reads as leaked memory of an unknown module, which no suppression can name.
// Kept loaded, it stays reachable.
namespace {

const bool kDriverKept = [] {
    // llvmpipe draws on the calling thread and no shader cache thread starts: the leak checker
    // stops every thread at exit to scan it, and the driver's threads made its tracer crash now
    // and then.
    setenv("LP_NUM_THREADS", "0", 0);
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    constexpr std::array<const char*, 3> kCandidates{"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
                                                     "/usr/lib/aarch64-linux-gnu/dri/swrast_dri.so",
                                                     "/usr/lib/dri/swrast_dri.so"};
    for (const char* path : kCandidates)
        if (dlopen(path, RTLD_NOW | RTLD_NODELETE))
            return true;
    return false;
}();

} // namespace

// SDL's video, started on a display that does not answer, leaves a buffer of the D-Bus library
// behind (a window test asks for one on purpose).
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}
#endif
