/*
 * Receives the module's row callbacks and stores a copy of each row with its arguments. Attach
 * records the collector in a thread-local pointer, through which the plain callback function finds
 * it, so the load must run on the thread that attached.
 */
#include "tests/support/row_collector.h"

namespace {

// The module calls back on the thread that called fltLoad.
thread_local RowCollector* attached = nullptr;

int32_t FLTAPI collectRow(uintptr_t callbackParam, BitmapDescriptor* bitmap, const uint8_t* row,
                          uint32_t flags, int32_t rowNumber, int32_t rowCount, uintptr_t userData) {
    if (attached == nullptr) return RESULT_FAILURE;
    return attached->Receive(callbackParam, bitmap, row, flags, rowNumber, rowCount, userData);
}

}  // namespace

RowCollector::~RowCollector() {
    // A collector attached later on this thread keeps its place.
    if (attached == this) attached = nullptr;
}

void RowCollector::Attach(LoadRequest& request) {
    attached = this;
    request.RowCallback = collectRow;
    request.CallbackParam = kCallbackParam;
    request.UserData = kUserData;
}

Bytes RowCollector::AllBytes() const {
    Bytes all;
    for (const DeliveredRow& row : rows_) all.insert(all.end(), row.bytes.begin(), row.bytes.end());
    return all;
}

int32_t RowCollector::Receive(uintptr_t callbackParam, BitmapDescriptor* bitmap, const uint8_t* row,
                              uint32_t flags, int32_t rowNumber, int32_t rowCount,
                              uintptr_t userData) {
    // The bytes are copied, so the row buffer may be reused after the call; it must hold at least
    // rowBytes_ bytes.
    rows_.push_back(DeliveredRow{Bytes(row, row + rowBytes_), flags, rowNumber, rowCount,
                                 callbackParam, userData, bitmap});
    // The row is stored before counting, so the first call is 1 and an answerCall_ of 0 never
    // matches.
    return rows_.size() == answerCall_ ? answer_ : RESULT_SUCCESS;
}
