// Services the module imports from the imaging kernel. On Windows they are
// imported by ordinal only (see imgkernel.def beside this file); the names
// exist for the compiler and for the stand-in kernel that implements them.
#ifndef TGAFILTER_KERNEL_H
#define TGAFILTER_KERNEL_H

#include <tgafilter/records.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(_WIN32)
#define KERNEL_IMPORT
#elif defined(IMGKERNEL_BUILD)
#define KERNEL_IMPORT __attribute__((visibility("default")))
#else
#define KERNEL_IMPORT
#endif

/* 282: a block of at least size bytes, or null. */
KERNEL_IMPORT void* FLTAPI ImgAllocate(uint32_t size);
/* 283: gives back a block from ImgAllocate or ImgAllocateZeroed; null is ignored. */
KERNEL_IMPORT void FLTAPI ImgRelease(void* block);
/* 285: a block of at least size bytes, all zero, or null; count is always 1. */
KERNEL_IMPORT void* FLTAPI ImgAllocateZeroed(uint32_t size, uint32_t count);
/* 126: takes over count entries (1 to 256) as the bitmap's palette. */
KERNEL_IMPORT int32_t FLTAPI ImgSetPalette(BitmapDescriptor* bitmap, const PaletteEntry* entries,
                                           int32_t count);
/* 98 and 97: the kernel's state token, and handing a host's token back to it. */
KERNEL_IMPORT uint32_t FLTAPI ImgGetStateToken(void);
KERNEL_IMPORT int32_t FLTAPI ImgApplyStateToken(uint32_t token);
/* 327: a context is created while none exists. */
KERNEL_IMPORT int32_t FLTAPI ImgNotifyFirstContext(void);
/* 181, 182, 185, 184, 176: the initial I/O routines of every thread context. */
KERNEL_IMPORT int32_t FLTAPI ImgDefaultOpen(const char* name, int32_t openFlags,
                                            int32_t permissionFlags, uintptr_t user);
KERNEL_IMPORT int32_t FLTAPI ImgDefaultRead(int32_t handle, void* buffer, uint32_t count,
                                            uintptr_t user);
KERNEL_IMPORT int32_t FLTAPI ImgDefaultWrite(int32_t handle, const void* buffer, uint32_t count,
                                             uintptr_t user);
KERNEL_IMPORT int32_t FLTAPI ImgDefaultSeek(int32_t handle, int32_t offset, int32_t origin,
                                            uintptr_t user);
KERNEL_IMPORT int32_t FLTAPI ImgDefaultClose(int32_t handle, uintptr_t user);

#ifdef __cplusplus
}
#endif

#endif /* TGAFILTER_KERNEL_H */
