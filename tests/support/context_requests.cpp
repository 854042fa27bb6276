/*
 * Provokes context synchronisation in the module under test and finds the resulting record through
 * the kernel's controls.
 */
#include "tests/support/context_requests.h"

#include <thread>

#include <tgafilter/imgkernel_controls.h>

#include "tests/support/module_under_test.h"

int32_t SynchroniseOnly(ThreadContext* hostContext) {
    // Apart from HostContext the request stays zeroed, which is what gets it refused.
    SaveRequest refused{};
    refused.HostContext = hostContext;
    return Module().Save(&refused);
}

Bytes OneRowTga(uint16_t width) {
    TgaFile file;
    file.width = width;
    file.height = 1;
    // Three bytes per pixel: width 7 gives 21.
    file.pixels.assign(static_cast<std::size_t>(width) * 3, 0x5A);
    return file.Build();
}

ThreadContext* NewestContextRecord() {
    return static_cast<ThreadContext*>(ImgLastZeroedBlock(sizeof(ThreadContext)));
}

void OnNewThread(const std::function<void()>& work) {
    std::thread(work).join();
}
