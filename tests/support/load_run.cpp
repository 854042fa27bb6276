/*
 * Runs one load of a TGA file held in memory and keeps what is needed to judge it afterwards. The
 * constructor fills in file, bitmap and request; Load ties the collector, the call log and the
 * block counts to this run. CleanedUp and ReadsAfterHeader then report on the latest Load, so they
 * come after it.
 */
#include "tests/support/load_run.h"

#include <tgafilter/imgkernel_controls.h>

#include "tests/support/module_under_test.h"
#include "tests/support/save_host.h"

TgaHeader TgaHeaderOf(const Bytes& file) {
    return file.size() >= TGA_HEADER_BYTES ? TgaParseHeader(file.data()) : TgaHeader{};
}

size_t FileRowBytes(const Bytes& file) {
    const TgaHeader header = TgaHeaderOf(file);
    return size_t{header.Width} * TgaBytesOfBits(header.PixelDepth);
}

LoadRun::LoadRun(const Bytes& file) : rows(FileRowBytes(file)) {
    host.PutFile(kFileName, file);
    // A palette left by an earlier bitmap at this address would otherwise show up in Palette().
    ImgForgetPalette(&bitmap);
    bitmap.BitsPerPixel = 32;
    bitmap.Width = TgaHeaderOf(file).Width;
    request.FileName = kFileName;
    request.Bitmap = &bitmap;
    request.BufferSize = 4096;
    request.FirstRow = 0;
    request.RowCount = TgaHeaderOf(file).Height;
    request.HostContext = host.Context();
}

// The kernel keeps palettes by bitmap address; a later run may reuse this one.
LoadRun::~LoadRun() {
    ImgForgetPalette(&bitmap);
}

int32_t LoadRun::Load() {
    // The thread's context lives on once made: its blocks stay out of the count.
    EnsureThreadContext(host);
    // Attached here, not in the constructor, because the last collector attached on a thread gets
    // the rows and another run may have attached since.
    rows.Attach(request);
    host.ClearCalls();
    blocksBefore_ = ImgBlocksOutstanding();
    const int32_t result = Module().Load(&request);
    ImgClearFaults();  // faults armed for this load end with it
    blocksAfter_ = ImgBlocksOutstanding();
    return result;
}

testing::AssertionResult LoadRun::CleanedUp() const {
    if (host.OpenHandles() != 0) {
        return testing::AssertionFailure() << host.OpenHandles() << " file(s) left open";
    }
    if (blocksAfter_ != blocksBefore_) {
        return testing::AssertionFailure()
               << "kernel blocks before " << blocksBefore_ << ", after " << blocksAfter_;
    }
    return testing::AssertionSuccess();
}

std::vector<IoCall> LoadRun::ReadsAfterHeader() const {
    std::vector<IoCall> reads = host.CallsOf(IoKind::Read);
    // Erasing from an empty vector is undefined, so a load that never read is left alone.
    if (!reads.empty()) reads.erase(reads.begin());
    return reads;
}

std::vector<PaletteEntry> LoadRun::Palette() const {
    std::vector<PaletteEntry> entries(PALETTE_CAPACITY);
    const int32_t count = ImgLastPalette(&bitmap, entries.data());
    // A negative count gives an empty palette.
    entries.resize(count < 0 ? 0 : static_cast<size_t>(count));
    return entries;
}
