/*
 * Plays the host's side of a save. Request puts three plain functions into the save request, and
 * each finds its SaveHost through the source bitmap and forwards to Prepare, Fetch or Release.
 * Prepare hands out the prepared bitmap, row buffer and palette, Fetch copies a stored row into
 * that buffer, and Release checks that the same pointers come back. A call with unexpected
 * arguments is logged as such, not refused, so a test has to look at the log. Requests point into
 * the host, which must outlive them.
 */
#include "tests/support/save_host.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "tests/support/module_under_test.h"

namespace {

constexpr uintptr_t kConvertParam1 = 0x5EED1;
constexpr uintptr_t kConvertParam2 = 0x5EED2;
// Answered for a row the bitmap does not have.
constexpr int32_t kNoSuchRow = -99;

int32_t FLTAPI prepareRoutine(BitmapDescriptor* source, BitmapDescriptor** prepared,
                              int32_t bitsPerPixel, uint32_t* flags, void** rowBuffer,
                              int32_t rowsPerFetch, uintptr_t param1, uintptr_t param2,
                              PaletteBlock** palette) {
    return SaveHost::Of(source).Prepare(prepared, bitsPerPixel, flags, rowBuffer, rowsPerFetch,
                                        param1, param2, palette);
}

int32_t FLTAPI fetchRoutine(BitmapDescriptor* source, BitmapDescriptor* prepared, void* rowBuffer,
                            int32_t rowIndex, int32_t rowCount, uint32_t flags, uintptr_t param1,
                            uintptr_t param2, PaletteBlock* palette) {
    return SaveHost::Of(source).Fetch(prepared, rowBuffer, rowIndex, rowCount, flags, param1,
                                      param2, palette);
}

int32_t FLTAPI releaseRoutine(BitmapDescriptor* source, BitmapDescriptor** prepared,
                              uint32_t* flags, void** rowBuffer, PaletteBlock** palette) {
    // Release has no result to pass on, so the module is always told that releasing worked.
    SaveHost::Of(source).Release(prepared, flags, rowBuffer, palette);
    return RESULT_SUCCESS;
}

// Negative sizes count as 0 and the product is taken in 64 bits, so extreme widths cannot
// overflow; the result is capped at 4 MiB. A width of 10 at 24 bits gives 240 / 8 = 30 bytes.
std::size_t bytesOfRow(int32_t width, int32_t bitsPerPixel) {
    const int64_t bits = int64_t{std::max(width, 0)} * std::max(bitsPerPixel, 0);
    return static_cast<std::size_t>(std::min<int64_t>(bits / 8, int64_t{1} << 22));
}

}  // namespace

SaveHost::SaveHost(MemoryHost& io, int32_t width, int32_t height, int32_t bitsPerPixel,
                   int32_t view)
    : io_(io), bitsPerPixel_(bitsPerPixel) {
    // Of() casts a descriptor's address to its record, which holds only while the descriptor is
    // the first member of a standard-layout type.
    static_assert(std::is_standard_layout<SourceRecord>::value,
                  "the descriptor leads to its record");
    source_.host = this;
    BitmapDescriptor& source = source_.descriptor;
    source.Width = width;
    source.Height = height;
    source.BitsPerPixel = 32;
    source.ViewPerspective = view;
    // Copied once size and view are set, so the prepared bitmap differs from the source in depth
    // alone.
    prepared_ = source;
    prepared_.BitsPerPixel = bitsPerPixel;
    // Red, green and blue run differently, so mixed-up channels show. Entry 100 is 100, 155 and
    // 44, the last being 300 cut to 8 bits.
    for (int entry = 0; entry < PALETTE_CAPACITY; ++entry) {
        palette_.Entries[entry] =
            PaletteEntry{static_cast<uint8_t>(entry), static_cast<uint8_t>(255 - entry),
                         static_cast<uint8_t>(entry * 3), 0xEE};
    }
    const std::size_t rowBytes = bytesOfRow(width, bitsPerPixel);
    // Byte 3 of row 2 is 2 * 31 + 3 * 7 + 1 = 84. A negative height gives no rows.
    for (int32_t row = 0; row < std::max(height, 0); ++row) {
        Bytes bytes(rowBytes);
        for (std::size_t i = 0; i < rowBytes; ++i)
            bytes[i] = static_cast<uint8_t>(row * 31 + i * 7 + 1);
        rows_.push_back(std::move(bytes));
    }
}

SaveRequest SaveHost::Request(const std::string& name, int32_t format) {
    SaveRequest request{};
    // A deque does not move its elements when it grows at the end, so the name pointers in earlier
    // requests stay valid.
    names_.push_back(name);
    request.FileName = names_.back().c_str();
    request.Bitmap = &source_.descriptor;
    request.BitsPerPixel = bitsPerPixel_;
    request.Format = format;
    request.ConvertParam1 = kConvertParam1;
    request.ConvertParam2 = kConvertParam2;
    request.PrepareBitmap = prepareRoutine;
    request.ReleaseBitmap = releaseRoutine;
    request.FetchRow = fetchRoutine;
    request.HostContext = io_.Context();
    return request;
}

void SaveHost::PrepareAnswers(int32_t result, uint32_t addedFlags) {
    prepareResult_ = result;
    addedFlags_ = addedFlags;
}

void SaveHost::FailFetch(int nth, int32_t result) {
    failingFetch_ = nth;
    fetchFailure_ = result;
}

std::vector<int32_t> SaveHost::FetchedRows() const {
    std::vector<int32_t> rows;
    for (const SaveCall& call : calls_) {
        if (call.step == SaveStep::Fetch) rows.push_back(call.row);
    }
    return rows;
}

int SaveHost::Releases() const {
    return static_cast<int>(std::count_if(calls_.begin(), calls_.end(), [](const SaveCall& call) {
        return call.step == SaveStep::Release;
    }));
}

int32_t SaveHost::Prepare(BitmapDescriptor** prepared, int32_t bitsPerPixel, uint32_t* flags,
                          void** rowBuffer, int32_t rowsPerFetch, uintptr_t param1,
                          uintptr_t param2, PaletteBlock** palette) {
    // The module must pass its three output pointers in as null, ask for the depth of the request
    // and fetch one row at a time.
    const bool expected = *prepared == nullptr && *rowBuffer == nullptr && *palette == nullptr &&
                          bitsPerPixel == bitsPerPixel_ && rowsPerFetch == 1 &&
                          param1 == kConvertParam1 && param2 == kConvertParam2;
    // Logged before the added bits go in, so the entry shows the flags as the module sent them.
    calls_.push_back({SaveStep::Prepare, -1, *flags, io_.OpenHandles(), expected});
    *flags |= addedFlags_;
    // Fetch and Release compare against this value, which shows whether the module carries the
    // added bits along.
    flagsAfterPrepare_ = *flags;
    // Sized from the prepared bitmap as it is now, so a width or depth changed through Prepared()
    // before the save takes effect.
    rowBuffer_.assign(bytesOfRow(prepared_.Width, prepared_.BitsPerPixel), 0);
    if (!withholdPrepared_) *prepared = &prepared_;
    *rowBuffer = rowBuffer_.data();
    if (!withholdPalette_) *palette = &palette_;
    // A failure is answered only after the outputs are stored, so the module has pointers to hand
    // to Release even then.
    return prepareResult_;
}

int32_t SaveHost::Fetch(BitmapDescriptor* prepared, void* rowBuffer, int32_t rowIndex,
                        int32_t rowCount, uint32_t flags, uintptr_t param1, uintptr_t param2,
                        PaletteBlock* palette) {
    const bool known = rowIndex >= 0 && rowIndex < static_cast<int32_t>(rows_.size());
    const bool expected = known && prepared == &prepared_ && rowBuffer == rowBuffer_.data() &&
                          rowCount == 1 && flags == flagsAfterPrepare_ &&
                          param1 == kConvertParam1 && param2 == kConvertParam2 &&
                          palette == &palette_;
    calls_.push_back({SaveStep::Fetch, rowIndex, flags, io_.OpenHandles(), expected});
    // Fetches are counted over the host's whole life, not per save. A failing call is already
    // logged and leaves the row buffer untouched; a failingFetch_ of 0 matches no call.
    if (++fetches_ == failingFetch_) return fetchFailure_;
    if (!known) return kNoSuchRow;
    const Bytes& row = rows_[static_cast<std::size_t>(rowIndex)];
    // SetRow may have stored a row of another length. A longer one is cut to the buffer; after a
    // shorter one the rest of the buffer keeps its earlier bytes.
    const std::size_t filled = std::min(row.size(), rowBuffer_.size());
    if (filled > 0) std::memcpy(rowBuffer_.data(), row.data(), filled);
    return RESULT_SUCCESS;
}

// Frees nothing, since buffer, bitmap and palette belong to this host; it only records whether the
// right ones came back.
void SaveHost::Release(BitmapDescriptor** prepared, uint32_t* flags, void** rowBuffer,
                       PaletteBlock** palette) {
    // The addresses are those handed to PrepareBitmap, so they hold what it stored.
    const bool expected =
        (*prepared == nullptr || *prepared == &prepared_) && *rowBuffer == rowBuffer_.data() &&
        (*palette == nullptr || *palette == &palette_) && *flags == flagsAfterPrepare_;
    calls_.push_back({SaveStep::Release, -1, *flags, io_.OpenHandles(), expected});
}

SaveHost& SaveHost::Of(BitmapDescriptor* source) {
    return *reinterpret_cast<SourceRecord*>(source)->host;
}

void EnsureThreadContext(MemoryHost& io) {
    // Goes through Save because the context is made inside the module. The result is dropped, as
    // the refusal is expected.
    SaveRequest refused{};
    refused.HostContext = io.Context();
    Module().Save(&refused);  // an unknown depth: refused once the context is there
}
