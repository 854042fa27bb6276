// Palette service: keeps the palette last handed over for each bitmap so that
// the host and the tests can read it after the call.
#include <algorithm>
#include <map>
#include <mutex>
#include <vector>

#include <tgafilter/imgkernel_controls.h>
#include <tgafilter/kernel.h>

namespace {

struct StoredPalette {
    std::vector<PaletteEntry> entries;
    uint32_t calls = 0;
};

struct PaletteStore {
    std::mutex lock;
    std::map<const BitmapDescriptor*, StoredPalette> byBitmap;
};

// Never destroyed, like the allocation accounts: hosts may still call in
// while the process ends.
PaletteStore& store() {
    static PaletteStore& instance = *new PaletteStore;
    return instance;
}

}  // namespace

extern "C" {

int32_t FLTAPI ImgSetPalette(BitmapDescriptor* bitmap, const PaletteEntry* entries, int32_t count) {
    const int32_t taken = std::clamp(count, 0, PALETTE_CAPACITY);
    std::lock_guard<std::mutex> guard(store().lock);
    StoredPalette& stored = store().byBitmap[bitmap];
    stored.entries.assign(entries, entries + taken);
    ++stored.calls;
    return RESULT_SUCCESS;
}

int32_t ImgLastPalette(const BitmapDescriptor* bitmap, PaletteEntry* entries) {
    std::lock_guard<std::mutex> guard(store().lock);
    auto found = store().byBitmap.find(bitmap);
    if (found == store().byBitmap.end() || found->second.calls == 0) return -1;
    std::copy(found->second.entries.begin(), found->second.entries.end(), entries);
    return static_cast<int32_t>(found->second.entries.size());
}

uint32_t ImgPaletteCalls(const BitmapDescriptor* bitmap) {
    std::lock_guard<std::mutex> guard(store().lock);
    auto found = store().byBitmap.find(bitmap);
    return found == store().byBitmap.end() ? 0 : found->second.calls;
}

void ImgForgetPalette(const BitmapDescriptor* bitmap) {
    std::lock_guard<std::mutex> guard(store().lock);
    store().byBitmap.erase(bitmap);
}

}  // extern "C"
