// A test host that hands the module a bitmap held in memory to save: it
// implements PrepareBitmap, FetchRow and ReleaseBitmap over rows it keeps,
// logs every call, and can be set to answer as a test needs.
#ifndef TGAFILTER_TESTS_SAVE_HOST_H
#define TGAFILTER_TESTS_SAVE_HOST_H

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include <tgafilter/records.h>

#include "tests/support/memory_host.h"

enum class SaveStep { Prepare, Fetch, Release };

struct SaveCall {
    SaveStep step;
    int32_t row;             // Fetch: the row index asked for
    uint32_t flags;          // the flags word as the function received it
    int openFiles;           // files the module had open at the call
    bool argumentsExpected;  // every other argument was the one a host expects
};

class SaveHost {
public:
    // A source bitmap of width x height pixels in view, prepared at
    // bitsPerPixel: the prepared bitmap is the source at that depth, and row i
    // holds a pattern unique to it until SetRow changes it. Files go through io.
    SaveHost(MemoryHost& io, int32_t width, int32_t height, int32_t bitsPerPixel,
             int32_t view = VIEW_BOTTOM_LEFT);
    SaveHost(const SaveHost&) = delete;
    SaveHost& operator=(const SaveHost&) = delete;

    // A request to save as name in format, with Flags 0.
    SaveRequest Request(const std::string& name, int32_t format = FORMAT_TGA);

    BitmapDescriptor& Source() { return source_.descriptor; }
    // What PrepareBitmap hands over; a test may change it before the save.
    BitmapDescriptor& Prepared() { return prepared_; }
    PaletteBlock& Palette() { return palette_; }
    // Source row index as FetchRow delivers it, in the prepared depth.
    const Bytes& Row(int32_t index) const { return rows_.at(static_cast<std::size_t>(index)); }
    void SetRow(int32_t index, Bytes row) {
        rows_.at(static_cast<std::size_t>(index)) = std::move(row);
    }

    // What PrepareBitmap answers, and the bits it adds to the flags word.
    void PrepareAnswers(int32_t result, uint32_t addedFlags = 0);
    // The nth FetchRow call (1 = the first) answers result instead of a row.
    void FailFetch(int nth, int32_t result);
    // PrepareBitmap leaves these pointers null.
    void WithholdPrepared() { withholdPrepared_ = true; }
    void WithholdPalette() { withholdPalette_ = true; }

    const std::vector<SaveCall>& Calls() const { return calls_; }
    std::vector<int32_t> FetchedRows() const;
    int Releases() const;

    // The host functions, reached through the source bitmap.
    int32_t Prepare(BitmapDescriptor** prepared, int32_t bitsPerPixel, uint32_t* flags,
                    void** rowBuffer, int32_t rowsPerFetch, uintptr_t param1, uintptr_t param2,
                    PaletteBlock** palette);
    int32_t Fetch(BitmapDescriptor* prepared, void* rowBuffer, int32_t rowIndex, int32_t rowCount,
                  uint32_t flags, uintptr_t param1, uintptr_t param2, PaletteBlock* palette);
    void Release(BitmapDescriptor** prepared, uint32_t* flags, void** rowBuffer,
                 PaletteBlock** palette);

    // Gets at the host that owns a source bitmap made by this class.
    static SaveHost& Of(BitmapDescriptor* source);

private:
    // The host functions get only the source bitmap; it leads to its host.
    struct SourceRecord {
        BitmapDescriptor descriptor;
        SaveHost* host;
    };

    MemoryHost& io_;
    SourceRecord source_{};
    BitmapDescriptor prepared_{};
    PaletteBlock palette_{};
    int32_t bitsPerPixel_;
    std::vector<Bytes> rows_;
    std::deque<std::string> names_;  // the requests' file names, kept in place
    Bytes rowBuffer_;
    std::vector<SaveCall> calls_;
    int32_t prepareResult_ = RESULT_SUCCESS;
    uint32_t addedFlags_ = 0;
    uint32_t flagsAfterPrepare_ = 0;
    int failingFetch_ = 0;
    int32_t fetchFailure_ = RESULT_SUCCESS;
    int fetches_ = 0;
    bool withholdPrepared_ = false;
    bool withholdPalette_ = false;
};

// Makes sure the calling thread has its context, so that what a test counts
// afterwards (allocations, sizes) belongs to the save alone.
void EnsureThreadContext(MemoryHost& io);

#endif  // TGAFILTER_TESTS_SAVE_HOST_H
