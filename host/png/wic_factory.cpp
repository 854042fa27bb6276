#include "host/png/wic_factory.h"

#include <cstdio>

WicFactory::WicFactory() {
    // A thread whose COM is already started in another mode keeps it; the
    // factory works in either.
    const HRESULT started = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    uninitialize_ = SUCCEEDED(started);
    created_ = CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                IID_PPV_ARGS(factory_.GetAddressOf()));
}

WicFactory::~WicFactory() {
    factory_.Reset();
    if (uninitialize_) CoUninitialize();
}

bool WicFactory::Ready(std::string& error) const {
    if (SUCCEEDED(created_)) return true;
    error = WicFailure("the Windows Imaging Component is not available", created_);
    return false;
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

std::string WicFailure(const std::string& what, HRESULT result) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(result));
    const char* name = nameOf(result);
    return what + " (" + code + (name != nullptr ? std::string(" ") + name : "") + ")";
}
