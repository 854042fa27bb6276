// The Windows Imaging Component's factory for the calling thread, with COM
// started on that thread for as long as the object lives (Windows only).
#ifndef TGAHOST_WIC_FACTORY_H
#define TGAHOST_WIC_FACTORY_H

#include <wincodec.h>
#include <wrl/client.h>

#include <string>

#include "host/status/host_status.h"

namespace tgahost {

using Microsoft::WRL::ComPtr;

class WicFactory {
public:
    WicFactory();
    ~WicFactory();
    WicFactory(const WicFactory&) = delete;
    WicFactory& operator=(const WicFactory&) = delete;

    // RESULT_FAILURE, with WIC's result, when there is no factory.
    HostStatus Status() const;
    IWICImagingFactory* operator->() const { return factory_.Get(); }

private:
    bool uninitialize_ = false;
    HRESULT created_ = E_FAIL;
    ComPtr<IWICImagingFactory> factory_;
};

// A failed call: result, or RESULT_NO_MEMORY when WIC ran out of memory, with
// "what (0x88982F50 WINCODEC_ERR_COMPONENTNOTFOUND)": the call's words and
// WIC's result, named where it is one WIC is known to return.
HostStatus WicFailure(int32_t result, const std::string& what, HRESULT wicResult);

}  // namespace tgahost

#endif  // TGAHOST_WIC_FACTORY_H
