// The Windows Imaging Component's factory for the calling thread, with COM
// started on that thread for as long as the object lives (Windows only).
#ifndef TGAHOST_WIC_FACTORY_H
#define TGAHOST_WIC_FACTORY_H

#include <wincodec.h>
#include <wrl/client.h>

#include <string>

using Microsoft::WRL::ComPtr;

class WicFactory {
public:
    WicFactory();
    ~WicFactory();
    WicFactory(const WicFactory&) = delete;
    WicFactory& operator=(const WicFactory&) = delete;

    // False, with error set, when there is no factory.
    bool Ready(std::string& error) const;
    IWICImagingFactory* operator->() const { return factory_.Get(); }

private:
    bool uninitialize_ = false;
    HRESULT created_ = E_FAIL;
    ComPtr<IWICImagingFactory> factory_;
};

// "what (0x88982F50 WINCODEC_ERR_COMPONENTNOTFOUND)": a failed call's words
// with its result, named where it is one WIC is known to return.
std::string WicFailure(const std::string& what, HRESULT result);

#endif  // TGAHOST_WIC_FACTORY_H
