// The Windows services the support layer needs: the thread id, the temporary
// path and the window class; the loader itself delivers thread detach.
#include <windows.h>

#include <cstring>

#include "module/platform/platform.h"

namespace tgafilter {

namespace {
// Registered while contexts exist (docs/host-guide.md, "Kept for hosts").
const char kWindowClassName[] = "VondGlobalHotKeyClass";
}  // namespace

uint32_t PlatformThreadId() {
    return GetCurrentThreadId();
}

void PlatformTempDirectory(char* buffer, uint32_t capacity) {
    const DWORD length = GetTempPathA(capacity, buffer);
    // A path that does not fit is reported by its length, with the buffer unset.
    if (length == 0 || length >= capacity) buffer[0] = '\0';
}

void PlatformRegisterWindowClass() {
    WNDCLASSA windowClass;
    std::memset(&windowClass, 0, sizeof windowClass);
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = kWindowClassName;
    RegisterClassA(&windowClass);
}

void PlatformUnregisterWindowClass() {
    UnregisterClassA(kWindowClassName, GetModuleHandleA(nullptr));
}

void PlatformWatchThreadExit() {}

}  // namespace tgafilter
