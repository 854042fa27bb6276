/* Controls of the stand-in imaging kernel: what the tests and the reference
 * host use to watch and steer the services the module imports. */
#ifndef IMGKERNEL_CONTROLS_H
#define IMGKERNEL_CONTROLS_H

#include <stdint.h>

#include <tgafilter/records.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(_WIN32) || !defined(IMGKERNEL_BUILD)
#define IMGKERNEL_CONTROL
#else
#define IMGKERNEL_CONTROL __attribute__((visibility("default")))
#endif

/* Allocation accounting: blocks and bytes from ImgAllocate / ImgAllocateZeroed
 * not yet released, and the number of allocation requests ever made. */
IMGKERNEL_CONTROL uint32_t ImgBlocksOutstanding(void);
IMGKERNEL_CONTROL uint64_t ImgBytesOutstanding(void);
IMGKERNEL_CONTROL uint32_t ImgAllocationRequests(void);
/* The latest block of exactly size bytes from ImgAllocateZeroed that is still
 * outstanding, or null: how a test reaches a record the module keeps. */
IMGKERNEL_CONTROL void* ImgLastZeroedBlock(uint32_t size);

/* Fault injection. ImgFailAllocation(n) makes the n-th allocation request from
 * now fail (1 = the next one; 0 = off). ImgFailAllocationsFrom(size) makes every
 * request of at least size bytes fail (0 = off). ImgClearFaults ends both. */
IMGKERNEL_CONTROL void ImgFailAllocation(uint32_t nth);
IMGKERNEL_CONTROL void ImgFailAllocationsFrom(uint32_t size);
IMGKERNEL_CONTROL void ImgClearFaults(void);

/* The palette last handed over for a bitmap: copies its entries (up to 256)
 * into entries and returns their count, or -1 when the bitmap never got one.
 * ImgPaletteCalls counts the hand-overs for the bitmap; ImgForgetPalette drops
 * what is stored for it. */
IMGKERNEL_CONTROL int32_t ImgLastPalette(const BitmapDescriptor* bitmap, PaletteEntry* entries);
IMGKERNEL_CONTROL uint32_t ImgPaletteCalls(const BitmapDescriptor* bitmap);
IMGKERNEL_CONTROL void ImgForgetPalette(const BitmapDescriptor* bitmap);

/* Counters of the first-context notification and of the token services. */
IMGKERNEL_CONTROL uint32_t ImgFirstContextNotifications(void);
IMGKERNEL_CONTROL uint32_t ImgStateTokenReads(void);
IMGKERNEL_CONTROL uint32_t ImgStateTokenApplications(void);
IMGKERNEL_CONTROL uint32_t ImgLastAppliedStateToken(void);

/* The token ImgGetStateToken hands out. */
#define IMGKERNEL_STATE_TOKEN 0x4B524E4Cu

#ifdef __cplusplus
}
#endif

#endif /* IMGKERNEL_CONTROLS_H */
