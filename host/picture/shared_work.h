// Work shared out over threads: the calling thread and up to threads - 1
// more run at once, and the call returns when all are done. The picture
// loaders and the PNG deflate share their bands this way.
#ifndef TGAHOST_SHARED_WORK_H
#define TGAHOST_SHARED_WORK_H

#include <system_error>
#include <thread>
#include <vector>

namespace tgahost {

// Calls work(0) on the calling thread and work(1) to work(threads - 1) on
// threads of their own, all at once. A thread that cannot be started is left
// out, so work should take its jobs from a shared counter: the threads that
// run then do every job.
template <typename Work>
void ShareWork(unsigned threads, const Work& work) {
    std::vector<std::thread> helpers;
    // Reserved first: a growth that failed while threads ran would end the process.
    helpers.reserve(threads > 1 ? threads - 1 : 0);
    try {
        for (unsigned worker = 1; worker < threads; ++worker) {
            helpers.emplace_back([&work, worker] { work(worker); });
        }
    } catch (const std::system_error&) {
        // Fewer threads than asked for: the ones there are do every job.
    }
    work(0u);
    for (std::thread& helper : helpers) helper.join();
}

}  // namespace tgahost

#endif  // TGAHOST_SHARED_WORK_H
