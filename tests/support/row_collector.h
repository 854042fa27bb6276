// A RowCallback that keeps every row the module delivers, with its flags,
// row number and pass-through words, and can end the load at a chosen row.
#ifndef TGAFILTER_TESTS_ROW_COLLECTOR_H
#define TGAFILTER_TESTS_ROW_COLLECTOR_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include <tgafilter/records.h>

#include "tests/support/bytes.h"

struct DeliveredRow {
    Bytes bytes;  // the first rowBytes bytes of the row buffer
    uint32_t flags;
    int32_t rowNumber;
    int32_t rowCount;
    uintptr_t callbackParam;
    uintptr_t userData;
    const BitmapDescriptor* bitmap;
};

class RowCollector {
public:
    // Pass-through words that Attach puts into a request, to be found again
    // in every call.
    static constexpr uintptr_t kCallbackParam = 0x5CA11u;
    static constexpr uintptr_t kUserData = 0xD47Au;

    // Keeps rowBytes bytes of every delivered row.
    explicit RowCollector(size_t rowBytes) : rowBytes_(rowBytes) {}
    ~RowCollector();
    RowCollector(const RowCollector&) = delete;
    RowCollector& operator=(const RowCollector&) = delete;

    // Makes the request deliver its rows here. The callback finds the
    // collector through the calling thread, so both pass-through words stay
    // free to be checked; the last collector attached on a thread gets them.
    void Attach(LoadRequest& request);
    // The call-th callback (1 = the first) answers result instead of RESULT_SUCCESS.
    void AnswerAt(size_t call, int32_t result) {
        answerCall_ = call;
        answer_ = result;
    }

    const std::vector<DeliveredRow>& Rows() const { return rows_; }
    // The bytes of every row, one after the other.
    Bytes AllBytes() const;

    int32_t Receive(uintptr_t callbackParam, BitmapDescriptor* bitmap, const uint8_t* row,
                    uint32_t flags, int32_t rowNumber, int32_t rowCount, uintptr_t userData);

private:
    size_t rowBytes_;
    size_t answerCall_ = 0;
    int32_t answer_ = RESULT_SUCCESS;
    std::vector<DeliveredRow> rows_;
};

#endif  // TGAFILTER_TESTS_ROW_COLLECTOR_H
