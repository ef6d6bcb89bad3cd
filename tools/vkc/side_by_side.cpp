/*
 * Passes each thread a pointer to its job, not a copy, so the jobs must stay in place until the
 * joins.
 */
#include "tools/vkc/side_by_side.h"

#include <pthread.h>

namespace {

void* RunJob(void* job) {
    (*static_cast<const std::function<void()>*>(job))();
    return nullptr;
}

} // namespace

void RunSideBySide(const std::vector<std::function<void()>>& jobs) {
    std::vector<pthread_t> threads;
    // Comparing i + 1 keeps an empty list from wrapping size() - 1 around.
    for (size_t i = 0; i + 1 < jobs.size(); ++i) {
        pthread_t thread{};
        auto* job = const_cast<std::function<void()>*>(&jobs[i]);
        if (::pthread_create(&thread, nullptr, &RunJob, job) == 0)
            threads.push_back(thread);
        else
            jobs[i]();
    }
    if (!jobs.empty())
        jobs.back()();
    for (pthread_t thread : threads)
        ::pthread_join(thread, nullptr);
}
