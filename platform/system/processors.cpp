/*
 * Counts the CPUs in the calling thread's affinity mask, or answers 1 when that cannot be read.
 */
#include "platform/system/processors.h"

#include <pthread.h>
#include <sched.h>

namespace platform {

int UsableProcessors() {
    cpu_set_t cpus;
    CPU_ZERO(&cpus);
    if (::pthread_getaffinity_np(::pthread_self(), sizeof cpus, &cpus) != 0)
        return 1;
    return CPU_COUNT(&cpus);
}

} // namespace platform
