// POSIX stand-in for the Windows loader's notifications: an ELF constructor and
// destructor deliver process attach and detach to the module entry, and a
// pthread key's destructor delivers thread detach for every thread that made
// itself known through PlatformWatchThreadExit.
#include <pthread.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "filter/module_entry.h"
#include "platform/platform.h"

namespace {

pthread_key_t threadExitKey;
bool threadExitKeyLive = false;

void deliverThreadDetach(void*) { DllMain(nullptr, MODULE_THREAD_DETACH, nullptr); }

__attribute__((constructor)) void deliverProcessAttach() {
    threadExitKeyLive = pthread_key_create(&threadExitKey, deliverThreadDetach) == 0;
    DllMain(nullptr, MODULE_PROCESS_ATTACH, nullptr);
}

__attribute__((destructor)) void deliverProcessDetach() {
    DllMain(nullptr, MODULE_PROCESS_DETACH, nullptr);
    // No hook may outlive the module's code.
    if (threadExitKeyLive) pthread_key_delete(threadExitKey);
    threadExitKeyLive = false;
}

}  // namespace

uint32_t PlatformThreadId() { return static_cast<uint32_t>(gettid()); }

void PlatformTempDirectory(char* buffer, uint32_t capacity) {
    const char* directory = std::getenv("TMPDIR");
    if (directory == nullptr || directory[0] == '\0') directory = "/tmp/";
    const std::size_t length = std::strlen(directory);
    const bool needsSlash = directory[length - 1] != '/';
    if (length + (needsSlash ? 1 : 0) >= capacity) {
        buffer[0] = '\0';
        return;
    }
    std::memcpy(buffer, directory, length);
    if (needsSlash) buffer[length] = '/';
    buffer[length + (needsSlash ? 1 : 0)] = '\0';
}

void PlatformRegisterWindowClass() {}
void PlatformUnregisterWindowClass() {}

void PlatformWatchThreadExit() {
    // Any non-null value makes the destructor run when the thread ends.
    if (threadExitKeyLive) pthread_setspecific(threadExitKey, &threadExitKey);
}
