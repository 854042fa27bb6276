// The POSIX services the support layer needs. Thread exit is watched through
// a pthread key, whose destructor runs the handler for every watched thread.
#include <pthread.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "module/platform/platform.h"

namespace tgafilter {

namespace {

pthread_key_t threadExitKey;
bool threadExitKeyLive = false;
void (*threadExitHandler)() = nullptr;

void runThreadExitHandler(void*) {
    threadExitHandler();
}

}  // namespace

void PlatformStartThreadExitWatch(void (*handler)()) {
    threadExitHandler = handler;
    threadExitKeyLive = pthread_key_create(&threadExitKey, runThreadExitHandler) == 0;
}

void PlatformStopThreadExitWatch() {
    if (threadExitKeyLive) pthread_key_delete(threadExitKey);
    threadExitKeyLive = false;
}

uint32_t PlatformThreadId() {
    return static_cast<uint32_t>(gettid());
}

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

}  // namespace tgafilter
