// I/O routines for a context record that hand every call to one object's
// Open, Read, Write, Seek and Close, the object's address being every
// routine's `user` value: the shape of each set of files a host keeps itself.
// No exception may cross back into the module: a call that runs short of
// memory (a memory file growing) fails as any other, with -1.
#ifndef TGAHOST_OBJECT_IO_ROUTINES_H
#define TGAHOST_OBJECT_IO_ROUTINES_H

#include <cstdint>

#include <tgafilter/records.h>

#include "host/status/host_status.h"

namespace tgahost {

// What call answers; -1 when it runs short of memory.
template <typename Call>
int32_t AnswerOrFailure(Call call) {
    int32_t answer = -1;  // set only when call returns
    CatchNoMemory([&] { answer = call(); });
    return answer;
}

// The routines refer to files, which must outlive every context holding them.
template <typename Files>
IoRoutines ObjectIoRoutines(Files& files) {
    struct Calls {
        static Files& of(uintptr_t user) { return *reinterpret_cast<Files*>(user); }
        static int32_t FLTAPI open(const char* name, int32_t openFlags, int32_t permissionFlags,
                                   uintptr_t user) {
            return AnswerOrFailure([&] { return of(user).Open(name, openFlags, permissionFlags); });
        }
        static int32_t FLTAPI read(int32_t handle, void* buffer, uint32_t count, uintptr_t user) {
            return AnswerOrFailure([&] { return of(user).Read(handle, buffer, count); });
        }
        static int32_t FLTAPI write(int32_t handle, const void* buffer, uint32_t count,
                                    uintptr_t user) {
            return AnswerOrFailure([&] { return of(user).Write(handle, buffer, count); });
        }
        static int32_t FLTAPI seek(int32_t handle, int32_t offset, int32_t origin, uintptr_t user) {
            return AnswerOrFailure([&] { return of(user).Seek(handle, offset, origin); });
        }
        static int32_t FLTAPI close(int32_t handle, uintptr_t user) {
            return AnswerOrFailure([&] { return of(user).Close(handle); });
        }
    };
    const uintptr_t self = reinterpret_cast<uintptr_t>(&files);
    return IoRoutines{Calls::open, Calls::read, Calls::write, Calls::seek, Calls::close,
                      self,        self,        self,         self,        self};
}

}  // namespace tgahost

#endif  // TGAHOST_OBJECT_IO_ROUTINES_H
