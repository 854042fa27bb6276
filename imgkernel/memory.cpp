// Allocation services with accounting and fault injection. Every block carries
// a small header with its size so that release can keep the byte count right.
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

#include <tgafilter/imgkernel_controls.h>
#include <tgafilter/kernel.h>

namespace {

// Keeps the caller's part of a block aligned like malloc's own blocks.
constexpr std::size_t kHeaderBytes = 16;

struct Accounts {
    std::mutex lock;
    uint32_t blocks = 0;
    uint64_t bytes = 0;
    uint32_t requests = 0;
    uint32_t failCountdown = 0;                  // 0: no single failure armed
    uint32_t failFromSize = 0;                   // 0: no size limit
    std::map<uint32_t, void*> lastZeroedBySize;  // outstanding blocks only
};

// Never destroyed: a module unloaded at process exit still gives its blocks
// back after the kernel's own statics would have gone.
Accounts& accounts() {
    static Accounts& instance = *new Accounts;
    return instance;
}

// Decides under the lock whether this request is to fail, and counts it.
bool admit(uint32_t size) {
    Accounts& a = accounts();
    std::lock_guard<std::mutex> guard(a.lock);
    ++a.requests;
    if (a.failCountdown != 0 && --a.failCountdown == 0) return false;
    if (a.failFromSize != 0 && size >= a.failFromSize) return false;
    return true;
}

void* take(uint32_t size, bool zeroed) {
    if (!admit(size)) return nullptr;
    // A request of 0 bytes still gets a valid, unique block.
    const std::size_t total = kHeaderBytes + size;
    void* raw = zeroed ? std::calloc(1, total) : std::malloc(total);
    if (raw == nullptr) return nullptr;
    std::memcpy(raw, &size, sizeof size);
    void* block = static_cast<unsigned char*>(raw) + kHeaderBytes;
    Accounts& a = accounts();
    {
        std::lock_guard<std::mutex> guard(a.lock);
        ++a.blocks;
        a.bytes += size;
        if (zeroed) a.lastZeroedBySize[size] = block;
    }
    return block;
}

}  // namespace

extern "C" {

void* FLTAPI ImgAllocate(uint32_t size) {
    return take(size, false);
}

void* FLTAPI ImgAllocateZeroed(uint32_t size, uint32_t /*count*/) {
    return take(size, true);
}

void FLTAPI ImgRelease(void* block) {
    if (block == nullptr) return;
    unsigned char* raw = static_cast<unsigned char*>(block) - kHeaderBytes;
    uint32_t size;
    std::memcpy(&size, raw, sizeof size);
    Accounts& a = accounts();
    {
        std::lock_guard<std::mutex> guard(a.lock);
        --a.blocks;
        a.bytes -= size;
        auto last = a.lastZeroedBySize.find(size);
        if (last != a.lastZeroedBySize.end() && last->second == block)
            a.lastZeroedBySize.erase(last);
    }
    std::free(raw);
}

uint32_t ImgBlocksOutstanding(void) {
    std::lock_guard<std::mutex> guard(accounts().lock);
    return accounts().blocks;
}

uint64_t ImgBytesOutstanding(void) {
    std::lock_guard<std::mutex> guard(accounts().lock);
    return accounts().bytes;
}

uint32_t ImgAllocationRequests(void) {
    std::lock_guard<std::mutex> guard(accounts().lock);
    return accounts().requests;
}

void* ImgLastZeroedBlock(uint32_t size) {
    std::lock_guard<std::mutex> guard(accounts().lock);
    auto last = accounts().lastZeroedBySize.find(size);
    return last == accounts().lastZeroedBySize.end() ? nullptr : last->second;
}

void ImgFailAllocation(uint32_t nth) {
    std::lock_guard<std::mutex> guard(accounts().lock);
    accounts().failCountdown = nth;
}

void ImgFailAllocationsFrom(uint32_t size) {
    std::lock_guard<std::mutex> guard(accounts().lock);
    accounts().failFromSize = size;
}

void ImgClearFaults(void) {
    std::lock_guard<std::mutex> guard(accounts().lock);
    accounts().failCountdown = 0;
    accounts().failFromSize = 0;
}

}  // extern "C"
