/*
 * Presents a C stream to WIC as an IStream, passing reads, writes and seeks straight on. The
 * position and the furthest byte written are tracked here, so that Stat and position queries need
 * not ask the file. Failed writes, seeks and flushes go through failed(), which keeps the first
 * errno for FirstError while the caller sees only a general write fault. The object deletes itself
 * with its last reference but leaves the C stream open.
 */
#include "host/png/stdio_stream_wic.h"

#include <algorithm>
#include <cerrno>

namespace tgahost {

HRESULT StdioStream::QueryInterface(REFIID id, void** object) {
    if (object == nullptr) return E_POINTER;
    if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_ISequentialStream) ||
        IsEqualIID(id, IID_IStream)) {
        *object = static_cast<IStream*>(this);
        // The pointer handed out carries a reference of its own, which the receiver must release.
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

// WIC's encoder runs on the calling thread: the count needs no lock.
ULONG StdioStream::AddRef() {
    return ++references_;
}

ULONG StdioStream::Release() {
    const ULONG left = --references_;
    // No member may be touched after this, which is why the count is returned from a local.
    if (left == 0) delete this;
    return left;
}

HRESULT StdioStream::failed() {
    // Callers set errno to 0 before their C call, so a stale value is not blamed. EIO stands in
    // when the library gave no reason, so FirstError is never 0 after a failure.
    if (firstError_ == 0) firstError_ = errno != 0 ? errno : EIO;
    return STG_E_WRITEFAULT;
}

HRESULT StdioStream::Read(void* bytes, ULONG count, ULONG* read) {
    const std::size_t got = std::fread(bytes, 1, count, file_);
    position_ += got;
    if (read != nullptr) *read = static_cast<ULONG>(got);
    // A short read gives S_FALSE, whether at the end or on an error, and is not recorded as a
    // failure.
    return got == count ? S_OK : S_FALSE;
}

HRESULT StdioStream::Write(const void* bytes, ULONG count, ULONG* written) {
    errno = 0;
    const std::size_t put = std::fwrite(bytes, 1, count, file_);
    position_ += put;
    // Writing after a seek back must not shrink the end: with 100 bytes written, a seek to 8 and 4
    // more bytes leave position_ at 12 and end_ at 100.
    end_ = std::max(end_, position_);
    if (written != nullptr) *written = static_cast<ULONG>(put);
    return put == count ? S_OK : failed();
}

HRESULT StdioStream::Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* position) {
    if (origin == STREAM_SEEK_CUR && move.QuadPart == 0) {
        if (position != nullptr) position->QuadPart = position_;
        return S_OK;
    }
    const int whence = origin == STREAM_SEEK_SET   ? SEEK_SET
                       : origin == STREAM_SEEK_CUR ? SEEK_CUR
                                                   : SEEK_END;
    errno = 0;
    if (_fseeki64(file_, move.QuadPart, whence) != 0) return failed();
    // Asked of the file, because a move relative to the end does not tell the new position by
    // itself.
    const int64_t at = _ftelli64(file_);
    if (at < 0) return failed();
    position_ = static_cast<uint64_t>(at);
    if (position != nullptr) position->QuadPart = position_;
    return S_OK;
}

HRESULT StdioStream::SetSize(ULARGE_INTEGER) {
    return E_NOTIMPL;
}

HRESULT StdioStream::CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*, ULARGE_INTEGER*) {
    return E_NOTIMPL;
}

HRESULT StdioStream::Commit(DWORD) {
    // Buffered bytes may fail to be written only at this point, so a flush error counts like a
    // failed write.
    errno = 0;
    return std::fflush(file_) == 0 ? S_OK : failed();
}

HRESULT StdioStream::Revert() {
    return E_NOTIMPL;
}

HRESULT StdioStream::LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) {
    return STG_E_INVALIDFUNCTION;
}

HRESULT StdioStream::UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) {
    return STG_E_INVALIDFUNCTION;
}

HRESULT StdioStream::Stat(STATSTG* facts, DWORD) {
    if (facts == nullptr) return STG_E_INVALIDPOINTER;
    *facts = STATSTG{};
    facts->type = STGTY_STREAM;
    // The size is the end of what was written through this object, not the file's length on disk.
    facts->cbSize.QuadPart = end_;
    facts->grfMode = STGM_WRITE;
    return S_OK;
}

HRESULT StdioStream::Clone(IStream**) {
    return E_NOTIMPL;
}

}  // namespace tgahost
