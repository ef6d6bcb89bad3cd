#pragma once
// Jobs run side by side, each on a thread of its own (the last on the calling thread); a job
// whose thread cannot be started runs on the calling thread instead. Returns once all are done.

#include <functional>
#include <vector>

void RunSideBySide(const std::vector<std::function<void()>>& jobs);
