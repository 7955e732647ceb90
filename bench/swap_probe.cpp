// Preloaded into a program by the start-up harness: writes the monotonic time of each of the
// first buffer swaps to the file named by QS_SWAP_PROBE, one line of nanoseconds per swap.
#include <dlfcn.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>

extern "C" void glXSwapBuffers(void* display, unsigned long drawable) {
    using Swap = void (*)(void*, unsigned long);
    static Swap real = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "glXSwapBuffers"));
    static int swaps = 0;
    real(display, drawable);
    if (swaps++ >= 4) return;
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    if (const char* path = std::getenv("QS_SWAP_PROBE"))
        if (FILE* out = std::fopen(path, "a")) {
            std::fprintf(out, "%lld\n",
                         static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
            std::fclose(out);
        }
}
