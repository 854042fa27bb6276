// Feeds arbitrary bytes to the gdk-pixbuf loader's incremental load in
// pieces of a size taken from the input, with a caller that may ask for no
// pixels, as gdk_pixbuf_get_file_info does. A load that succeeds prepared
// one pixbuf of the size it announced; every failure sets a GError; every kernel
// block is given back.
#include <fuzzer/FuzzedDataProvider.h>

#include <vector>

#include <tgafilter/imgkernel_controls.h>

#include "desktop/gdk-pixbuf/pixbuf_load.h"
#include "fuzz/fuzz_module.h"

namespace {

struct Heard {
    bool wantsPixels = true;
    int sizes = 0;
    int width = 0;
    int height = 0;
    int prepared = 0;
};

void toldSize(gint* width, gint* height, gpointer user) {
    Heard& heard = *static_cast<Heard*>(user);
    ++heard.sizes;
    heard.width = *width;
    heard.height = *height;
    if (!heard.wantsPixels) *width = *height = 0;
}

void prepared(GdkPixbuf* pixbuf, GdkPixbufAnimation*, gpointer user) {
    Heard& heard = *static_cast<Heard*>(user);
    ++heard.prepared;
    Require(gdk_pixbuf_get_width(pixbuf) == heard.width &&
            gdk_pixbuf_get_height(pixbuf) == heard.height);
}

void updated(GdkPixbuf*, int, int, int, int, gpointer) {}

// Runs one load; true when it succeeded.
bool load(const std::vector<uint8_t>& file, std::size_t piece, Heard& heard) {
    GError* error = nullptr;
    gpointer context = tgadesktop::BeginPixbufLoad(toldSize, prepared, updated, &heard, &error);
    Require(context != nullptr && error == nullptr);
    bool fed = true;
    for (std::size_t at = 0; fed && at < file.size(); at += piece) {
        const std::size_t count = std::min(piece, file.size() - at);
        fed = tgadesktop::LoadPixbufIncrement(context, file.data() + at, count, &error);
        Require(fed == (error == nullptr));
    }
    if (!fed) {
        g_clear_error(&error);
        tgadesktop::StopPixbufLoad(context, nullptr);
        return false;
    }
    const bool stopped = tgadesktop::StopPixbufLoad(context, &error);
    Require(stopped == (error == nullptr));
    g_clear_error(&error);
    return stopped;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // A 1 x 1 picture of 24 bits, so that the thread's module context is
    // made once, before the first input.
    const std::vector<uint8_t> dot = {0, 0, 2, 0, 0, 0,  0, 0, 0, 0, 0,
                                      0, 1, 0, 1, 0, 24, 0, 1, 2, 3};
    Heard heard;
    Require(load(dot, dot.size(), heard));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    Heard heard;
    heard.wantsPixels = input.ConsumeIntegralInRange<int>(0, 7) != 0;
    const std::size_t piece = input.ConsumeIntegralInRange<std::size_t>(1, 4096);
    const std::vector<uint8_t> file = input.ConsumeRemainingBytes<uint8_t>();
    const uint32_t blocksBefore = ImgBlocksOutstanding();
    const bool loaded = load(file, piece, heard);
    Require(loaded == (heard.prepared == 1) && heard.sizes <= 1);
    Require(!loaded || heard.wantsPixels);
    Require(ImgBlocksOutstanding() == blocksBefore);
    return 0;
}
