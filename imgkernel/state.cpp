// The kernel state token and the first-context notification. The stand-in has
// no state to restore; it counts the calls so that tests can see them.
#include <atomic>

#include <tgafilter/imgkernel_controls.h>
#include <tgafilter/kernel.h>

namespace {
std::atomic<uint32_t> tokenReads{0};
std::atomic<uint32_t> tokenApplications{0};
std::atomic<uint32_t> lastAppliedToken{0};
std::atomic<uint32_t> firstContextNotifications{0};
}  // namespace

extern "C" {

uint32_t FLTAPI ImgGetStateToken(void) {
    ++tokenReads;
    return IMGKERNEL_STATE_TOKEN;
}

int32_t FLTAPI ImgApplyStateToken(uint32_t token) {
    lastAppliedToken = token;
    ++tokenApplications;
    return RESULT_SUCCESS;
}

int32_t FLTAPI ImgNotifyFirstContext(void) {
    ++firstContextNotifications;
    return RESULT_SUCCESS;
}

uint32_t ImgFirstContextNotifications(void) {
    return firstContextNotifications;
}
uint32_t ImgStateTokenReads(void) {
    return tokenReads;
}
uint32_t ImgStateTokenApplications(void) {
    return tokenApplications;
}
uint32_t ImgLastAppliedStateToken(void) {
    return lastAppliedToken;
}

}  // extern "C"
