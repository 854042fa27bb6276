// The round trip of the reference host at every depth the module writes, raw
// and run-length: a picture saved through fltSave and loaded back through
// fltLoad is the picture again. The suites hand it the medium they test:
// memory files, real files.
#ifndef TGAFILTER_TESTS_SAVED_PICTURES_LOAD_BACK_H
#define TGAFILTER_TESTS_SAVED_PICTURES_LOAD_BACK_H

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "host/picture/rgba_image.h"
#include "host/tga/tga_loader.h"
#include "host/tga/tga_saver.h"

struct TgaMedium {
    std::function<tgahost::TgaSaveOutcome(const tgahost::RgbaImage& image,
                                          const tgahost::TgaSaveOptions& options)>
        save;
    std::function<tgahost::TgaLoadOutcome(tgahost::RgbaImage& image)> load;  // what save wrote
};

// quantize makes the 8-bit palette; the picture must have at most 256 colours
// and no alpha below 255, so that every depth holds it.
inline void ExpectSavedPicturesLoadBack(const tgahost::RgbaImage& source,
                                        const tgahost::Quantizer& quantize,
                                        const TgaMedium& medium) {
    for (const int32_t depth : {8, 16, 24, 32}) {
        for (const bool runLength : {false, true}) {
            SCOPED_TRACE(std::to_string(depth) + (runLength ? " bits, run-length" : " bits"));
            tgahost::TgaSaveOptions options;
            options.bitsPerPixel = depth;
            options.runLength = runLength;
            options.quantize = quantize;
            const tgahost::TgaSaveOutcome saved = medium.save(source, options);
            ASSERT_EQ(saved.status.result, RESULT_SUCCESS) << saved.status.message;
            tgahost::RgbaImage loaded;
            const tgahost::TgaLoadOutcome load = medium.load(loaded);
            ASSERT_EQ(load.status.result, RESULT_SUCCESS) << load.status.message;
            ASSERT_EQ(loaded.width, source.width);
            ASSERT_EQ(loaded.height, source.height);
            // 5-bit channels round both ways, so they come back within 4.
            const int tolerance = depth == 16 ? 4 : 0;
            for (size_t i = 0; i < source.pixels.size(); ++i) {
                ASSERT_LE(std::abs(loaded.pixels[i] - source.pixels[i]), tolerance) << "byte " << i;
            }
        }
    }
}

#endif  // TGAFILTER_TESTS_SAVED_PICTURES_LOAD_BACK_H
