// The few operating-system services the support layer needs.
#ifndef TGAFILTER_PLATFORM_H
#define TGAFILTER_PLATFORM_H

#include <stdint.h>

namespace tgafilter {

// Identifier of the calling thread, unique among the live threads.
uint32_t PlatformThreadId();

// The temporary-files directory, zero-terminated and cut to capacity.
void PlatformTempDirectory(char* buffer, uint32_t capacity);

// The window class that stands in the host process while contexts exist.
// Only Windows has window services; elsewhere these do nothing.
void PlatformRegisterWindowClass();
void PlatformUnregisterWindowClass();

// Makes sure the calling thread's exit reaches the module entry as a thread
// detach. Windows's loader does that by itself; elsewhere the exit runs the
// handler of PlatformStartThreadExitWatch.
void PlatformWatchThreadExit();

#if !defined(_WIN32)
// Every thread watched from now on runs handler when it ends, until the watch
// stops. Without a watch, PlatformWatchThreadExit does nothing.
void PlatformStartThreadExitWatch(void (*handler)());
void PlatformStopThreadExitWatch();
#endif

}  // namespace tgafilter

#endif  // TGAFILTER_PLATFORM_H
