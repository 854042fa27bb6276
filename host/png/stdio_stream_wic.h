// A COM stream over an open C stream, so that WIC's PNG encoder writes each
// piece of the file as it makes it, straight into the output: no copy of
// the whole file in memory, and time in proportion to the picture (Windows
// only). The C stream stays the caller's; the first write that fails keeps
// the system's reason.
#ifndef TGAHOST_STDIO_STREAM_WIC_H
#define TGAHOST_STDIO_STREAM_WIC_H

#include <objidl.h>

#include <cstdint>
#include <cstdio>

namespace tgahost {

class StdioStream final : public IStream {
public:
    // Made with a reference count of one: its holder's, released with Release.
    explicit StdioStream(std::FILE* file) : file_(file) {}
    StdioStream(const StdioStream&) = delete;
    StdioStream& operator=(const StdioStream&) = delete;

    // The errno of the first write or seek that failed; 0 while none has.
    int FirstError() const { return firstError_; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    HRESULT STDMETHODCALLTYPE Read(void* bytes, ULONG count, ULONG* read) override;
    HRESULT STDMETHODCALLTYPE Write(const void* bytes, ULONG count, ULONG* written) override;

    HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER move, DWORD origin,
                                   ULARGE_INTEGER* position) override;
    HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER size) override;
    HRESULT STDMETHODCALLTYPE CopyTo(IStream* to, ULARGE_INTEGER count, ULARGE_INTEGER* read,
                                     ULARGE_INTEGER* written) override;
    HRESULT STDMETHODCALLTYPE Commit(DWORD flags) override;
    HRESULT STDMETHODCALLTYPE Revert() override;
    HRESULT STDMETHODCALLTYPE LockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER count,
                                         DWORD type) override;
    HRESULT STDMETHODCALLTYPE UnlockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER count,
                                           DWORD type) override;
    HRESULT STDMETHODCALLTYPE Stat(STATSTG* facts, DWORD flags) override;
    HRESULT STDMETHODCALLTYPE Clone(IStream** copy) override;

private:
    ~StdioStream() = default;
    HRESULT failed();

    std::FILE* file_;
    ULONG references_ = 1;
    // Kept here, so that asking where the stream stands works on a pipe too.
    uint64_t position_ = 0;
    uint64_t end_ = 0;
    int firstError_ = 0;
};

}  // namespace tgahost

#endif  // TGAHOST_STDIO_STREAM_WIC_H
