/* Asks the installed module what it makes of a file: "RESULT WIDTH x HEIGHT". */
#include <dlfcn.h>
#include <stdio.h>

#include <tgafilter/kernel.h>
#include <tgafilter/records.h>

/* dlsym checks no types, so this must match the signature of the module's fltInfo. */
typedef int32_t(FLTAPI* InfoEntry)(InfoRequest* request);

/* Exits with 2 for a wrong argument count, 1 when the module does not load or the request fails,
   and 0 on success. */
int main(int argc, char** argv) {
    if (argc != 2) return 2;
    void* module = dlopen(TGAFILTER_MODULE, RTLD_NOW);
    if (module == NULL) {
        fprintf(stderr, "%s\n", dlerror());
        return 1;
    }
    /* Filled through a void** because ISO C defines no conversion from an object pointer to a
       function pointer. A missing symbol leaves NULL, which is tested before the call. */
    InfoEntry info;
    *(void**)&info = dlsym(module, "fltInfo");

    ThreadContext context = {0};
    context.Io.Open = ImgDefaultOpen;
    context.Io.Read = ImgDefaultRead;
    context.Io.Write = ImgDefaultWrite;
    context.Io.Seek = ImgDefaultSeek;
    context.Io.Close = ImgDefaultClose;
    context.KernelToken = ImgGetStateToken();

    FileInfo fileInfo = {0};
    InfoRequest request = {0};
    request.FileHandle = ImgDefaultOpen(argv[1], OPEN_READ_ONLY, PERMIT_READ, 0);
    request.Info = &fileInfo;
    request.HostContext = &context;
    /* A missing entry or a failed open skips the call; the zeroed fileInfo then prints as 0 x 0. */
    const int32_t result =
        info != NULL && request.FileHandle != -1 ? info(&request) : RESULT_FAILURE;
    if (request.FileHandle != -1) ImgDefaultClose(request.FileHandle, 0);
    printf("%d %d x %d\n", (int)result, (int)fileInfo.Width, (int)fileInfo.Height);
    dlclose(module);
    return result == RESULT_SUCCESS ? 0 : 1;
}
