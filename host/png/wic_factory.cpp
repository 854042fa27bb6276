/*
 * Starts COM for the current thread, creates the WIC imaging factory and turns WIC's error codes
 * into host statuses. The constructor stores its outcome instead of reporting it, so Status must
 * be checked before the factory is used. Construction and destruction belong on the same thread,
 * as COM is started and ended per thread.
 */
#include "host/png/wic_factory.h"

#include <cstdio>

namespace tgahost {

WicFactory::WicFactory() {
    // A thread whose COM is already started in another mode keeps it; the
    // factory works in either.
    const HRESULT started = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    // S_FALSE, for COM already started in this mode, also succeeds and must be balanced; a refused
    // change of mode must not be.
    uninitialize_ = SUCCEEDED(started);
    created_ = CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                IID_PPV_ARGS(factory_.GetAddressOf()));
}

WicFactory::~WicFactory() {
    // Released by hand, because members are destroyed only after this body, when COM may already
    // be shut down.
    factory_.Reset();
    if (uninitialize_) CoUninitialize();
}

HostStatus WicFactory::Status() const {
    if (SUCCEEDED(created_)) return {};
    return WicFailure(RESULT_FAILURE, "the Windows Imaging Component is not available", created_);
}

namespace {

const char* nameOf(HRESULT result) {
    switch (result) {
        case WINCODEC_ERR_COMPONENTNOTFOUND: return "WINCODEC_ERR_COMPONENTNOTFOUND";
        case WINCODEC_ERR_UNKNOWNIMAGEFORMAT: return "WINCODEC_ERR_UNKNOWNIMAGEFORMAT";
        case WINCODEC_ERR_BADHEADER: return "WINCODEC_ERR_BADHEADER";
        case WINCODEC_ERR_BADIMAGE: return "WINCODEC_ERR_BADIMAGE";
        case WINCODEC_ERR_FRAMEMISSING: return "WINCODEC_ERR_FRAMEMISSING";
        case WINCODEC_ERR_UNSUPPORTEDPIXELFORMAT: return "WINCODEC_ERR_UNSUPPORTEDPIXELFORMAT";
        case WINCODEC_ERR_STREAMREAD: return "WINCODEC_ERR_STREAMREAD";
        case E_OUTOFMEMORY: return "E_OUTOFMEMORY";
        case E_INVALIDARG: return "E_INVALIDARG";
        default: return nullptr;
    }
}

}  // namespace

HostStatus WicFailure(int32_t result, const std::string& what, HRESULT wicResult) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(wicResult));
    const char* name = nameOf(wicResult);
    // Running out of memory overrides the caller's result code. The text then ends in "(0x8007000E
    // E_OUTOFMEMORY)"; a code without a known name shows the number alone.
    return {wicResult == E_OUTOFMEMORY ? RESULT_NO_MEMORY : result,
            what + " (" + code + (name != nullptr ? std::string(" ") + name : "") + ")"};
}

}  // namespace tgahost
