// What the host adds to the files fltSave writes: the attribute bits of
// 32-bit pixels, the image ID, the TGA 2.0 extension area and footer (read
// back by the file facts), grey pictures written through the grey ramp, and
// grey files.
#include <gtest/gtest.h>

#include <string>

#include <tgafilter/tga_format.h>

#include "host/tga/tga_description.h"
#include "host/tga/tga_file_facts.h"
#include "host/tga/tga_loader.h"
#include "host/tga/tga_saver.h"
#include "tests/support/host_status_checks.h"
#include "tests/support/memory_host.h"
#include "tests/support/module_under_test.h"
#include "tests/support/packed_copy.h"
#include "tests/support/save_host.h"

using namespace tgahost;

namespace {

// 4 x 3 pixels of distinct colours; alpha varying when translucent.
RgbaImage Picture(bool translucent, bool grey = false) {
    RgbaImage image;
    // 48 bytes, four for each of the 12 pixels.
    EXPECT_TRUE(ResizeRgbaImage(image, 4, 3));
    for (std::size_t pixel = 0; pixel < 12; ++pixel) {
        uint8_t* p = &image.pixels[4 * pixel];
        // Levels run from 3 to 223 in steps of 20, so no two pixels are equal and none overflows a
        // byte.
        const uint8_t level = static_cast<uint8_t>(20 * pixel + 3);
        p[0] = level;
        // A level and 255 less that level are never equal, so every pixel of the colour picture
        // has unequal channels and cannot pass for grey.
        p[1] = grey ? level : static_cast<uint8_t>(255 - level);
        p[2] = grey ? level : static_cast<uint8_t>(pixel * 7);
        // Alpha runs from 0 to 231, so a translucent picture has a fully transparent pixel and no
        // opaque one.
        p[3] = translucent ? static_cast<uint8_t>(pixel * 21) : 255;
    }
    return image;
}

// Only what a caller would choose is filled in. Size, attributes type and postage stamp offset are
// left alone, and the round trip below checks what the saver writes for them.
TgaExtensionArea Notes() {
    TgaExtensionArea notes;
    notes.authorName = "Ann Author";
    notes.authorComment = "first line\nsecond line";
    notes.stamp = TgaDateTime{12, 24, 2026, 18, 30, 5};
    notes.jobName = "cards";
    notes.jobHours = 2;
    notes.softwareId = "tgatool";
    notes.softwareVersion = 100;
    notes.keyColor = 0xFF102030;
    notes.aspectNumerator = 4;
    notes.aspectDenominator = 3;
    notes.gammaNumerator = 22;
    notes.gammaDenominator = 10;
    return notes;
}

class TgaSavedFile : public testing::Test {
protected:
    void SetUp() override { EnsureThreadContext(host_); }
    // Runs after every test, so a save or load that leaves a file open fails its test, refused
    // ones included.
    void TearDown() override { EXPECT_EQ(host_.OpenHandles(), 0); }

    // Every save goes to the same name and replaces the file before it. Facts and Loaded therefore
    // describe the latest save, and a test must fetch what it needs before saving again.
    TgaSaveOutcome Save(const RgbaImage& image, const TgaSaveOptions& options) {
        return SaveTga(Module(), *host_.Context(), image, "out.tga", options);
    }
    TgaFileFacts Facts() {
        TgaFileFacts facts;
        // EXPECT and not ASSERT, because ASSERT can only be used in functions returning void.
        // After a failure the caller gets the facts as they stand.
        EXPECT_TRUE(Succeeded(ReadTgaFileFacts(*host_.Context(), "out.tga", facts)));
        return facts;
    }
    RgbaImage Loaded() {
        RgbaImage image;
        EXPECT_EQ(LoadTga(Module(), *host_.Context(), "out.tga", image).status.result,
                  RESULT_SUCCESS);
        return image;
    }

    MemoryHost host_;
};

}  // namespace

TEST_F(TgaSavedFile, TheImageIdAndExtensionAreaGoAroundThePixelsTheModuleWrote) {
    const std::string id = "the card, again";
    for (const int32_t depth : {16, 24, 32}) {
        for (const bool runLength : {false, true}) {
            for (const TgaOrigin origin : {TgaOrigin::BottomLeft, TgaOrigin::TopLeft}) {
                const std::string what = std::to_string(depth) + " bits" +
                                         (runLength ? ", run-length" : "") +
                                         (origin == TgaOrigin::TopLeft ? ", top-left" : "");
                // Only 32-bit pixels keep the alpha unharmed, so the other depths get an opaque
                // picture.
                const RgbaImage picture = Picture(depth == 32);
                TgaSaveOptions options;
                options.bitsPerPixel = depth;
                options.runLength = runLength;
                options.origin = origin;
                ASSERT_EQ(Save(picture, options).status.result, RESULT_SUCCESS) << what;
                // The file without extras is the yardstick: its pixels and size are taken now,
                // before the next save replaces it.
                const RgbaImage bare = Loaded();
                const uint64_t bareBytes = host_.FileBytes("out.tga").size();

                // The options are otherwise unchanged, so any difference between the two files
                // comes from the ID and the notes.
                options.imageId.assign(id.begin(), id.end());
                options.extension = Notes();
                ASSERT_EQ(Save(picture, options).status.result, RESULT_SUCCESS) << what;
                const TgaFileFacts facts = Facts();
                // The extras are 15 bytes of ID, 495 of area and 26 of footer, 536 in all,
                // whatever the depth or packing.
                EXPECT_EQ(facts.fileSize,
                          bareBytes + id.size() + TGA_EXTENSION_AREA_BYTES + TGA_FOOTER_BYTES)
                    << what;
                EXPECT_EQ(std::string(facts.imageId.begin(), facts.imageId.end()), id) << what;
                const uint8_t originBits =
                    origin == TgaOrigin::TopLeft ? TGA_DESCRIPTOR_TOP_FIRST : 0;
                // The low four bits count the alpha bits, 8 at 32-bit depth and 0 below; the row
                // order is a separate bit, and neither may disturb the other.
                EXPECT_EQ(facts.header.ImageDescriptor, originBits | (depth == 32 ? 8 : 0)) << what;
                ASSERT_TRUE(facts.footer.has_value()) << what;
                // The ID goes before the pixels and pushes them back by its length, and the area
                // starts where they end. An offset worked out before the ID was inserted would be
                // 15 bytes short.
                EXPECT_EQ(facts.footer->extensionOffset, bareBytes + id.size()) << what;
                EXPECT_EQ(facts.footer->developerOffset, 0u) << what;
                ASSERT_TRUE(facts.extension.has_value()) << what;
                const TgaExtensionArea& area = *facts.extension;
                // Notes sets no size, so the saver has to supply it.
                EXPECT_EQ(area.size, TGA_EXTENSION_AREA_BYTES);
                EXPECT_EQ(area.authorName, "Ann Author");
                EXPECT_EQ(area.authorComment, "first line\nsecond line");
                EXPECT_EQ(area.stamp.year, 2026);
                EXPECT_EQ(area.stamp.second, 5);
                EXPECT_EQ(area.jobName, "cards");
                EXPECT_EQ(area.jobHours, 2);
                EXPECT_EQ(area.softwareId, "tgatool");
                EXPECT_EQ(area.softwareVersion, 100);
                EXPECT_EQ(area.keyColor, 0xFF102030u);
                EXPECT_EQ(area.aspectNumerator, 4);
                EXPECT_EQ(area.gammaDenominator, 10);
                EXPECT_EQ(area.postageStampOffset, 0u);
                // Alpha at 32 bits is said so; every other file is opaque.
                EXPECT_EQ(area.attributesType, depth == 32 ? 3 : 0) << what;
                // Compared with the bare file's pixels and not with the picture, because 16-bit
                // pixels lose part of each channel.
                EXPECT_EQ(Loaded().pixels, bare.pixels) << what;
            }
        }
    }
}

TEST_F(TgaSavedFile, TextsAreCutToTheirFields) {
    TgaSaveOptions options;
    // The extension is optional, so an empty area must be put in it before its fields can be set
    // through the arrow.
    options.extension = TgaExtensionArea{};
    options.extension->authorName = std::string(60, 'a');
    // Five lines, the first of 90 characters. The format has room for four lines of 80, so the
    // first is shortened and the fifth is lost, without failing the save.
    options.extension->authorComment = std::string(90, 'c') + "\n2\n3\n4\n5";
    ASSERT_EQ(Save(Picture(false), options).status.result, RESULT_SUCCESS);
    const TgaFileFacts facts = Facts();
    ASSERT_TRUE(facts.extension.has_value());
    // The name field is 41 bytes with its terminator, which leaves 40 of the 60 characters.
    EXPECT_EQ(facts.extension->authorName, std::string(40, 'a'));
    EXPECT_EQ(facts.extension->authorComment, std::string(80, 'c') + "\n2\n3\n4");
}

// Packed grey levels (the ramp's indices) and RGB rows of a grey picture
// give the same file as its RGBA.
TEST_F(TgaSavedFile, GreyPicturesAreWrittenThroughTheGreyRamp) {
    const RgbaImage grey = Picture(false, true);
    for (const int32_t depth : {kDepthByAlpha, 8}) {
        TgaSaveOptions options;
        options.bitsPerPixel = depth;  // no quantizer: grey needs none
        const TgaSaveOutcome saved = Save(grey, options);
        ASSERT_EQ(saved.status.result, RESULT_SUCCESS) << depth;
        EXPECT_EQ(saved.bitsPerPixel, 8);
        const TgaFileFacts facts = Facts();
        EXPECT_EQ(facts.header.ImageType, TGA_TYPE_COLOR_MAPPED);
        EXPECT_EQ(facts.header.ColorMapLength, 256);
        // A copy, since the packed saves below overwrite the file it is compared with.
        const Bytes file = host_.FileBytes("out.tga");
        // No image ID was asked for, so the colour map follows the header at once.
        const std::size_t map = TGA_HEADER_BYTES;
        // Samples entries 0, 51, 102, 153, 204 and 255, both ends of the ramp included. Each entry
        // is 3 bytes, and the first and last of them must equal the entry's number.
        for (std::size_t entry = 0; entry < 256; entry += 51) {
            EXPECT_EQ(file[map + 3 * entry], entry);
            EXPECT_EQ(file[map + 3 * entry + 2], entry);
        }
        EXPECT_EQ(Loaded().pixels, grey.pixels) << "exact";
        for (const std::size_t pixelBytes : {kGreyBytes, kRgbBytes}) {
            const TgaSaveOutcome packed =
                SaveTga(Module(), *host_.Context(), TgaSavePictureOf(PackedCopy(grey, pixelBytes)),
                        "out.tga", options);
            ASSERT_TRUE(Succeeded(packed.status));
            EXPECT_EQ(packed.bitsPerPixel, 8);
            // The whole file is compared, so neither the ramp nor the indices may depend on how
            // the grey pixels were handed over.
            EXPECT_EQ(host_.FileBytes("out.tga"), file) << pixelBytes << "-byte pixels";
        }
    }
    // A grey picture with alpha keeps it at 32 bits; colour stays at 24.
    EXPECT_EQ(Save(Picture(true, true), TgaSaveOptions{}).bitsPerPixel, 32);
    EXPECT_EQ(Save(Picture(false), TgaSaveOptions{}).bitsPerPixel, 24);
}

// Grey files: 8 bits without the ramp's colour map, 16 bits a grey and an
// alpha byte, both image type 3 or 11 with what the host adds around them.
TEST_F(TgaSavedFile, GreyFilesHoldGreyPicturesAtEightAndSixteenBits) {
    // The depth asked for and the depth written differ only where the choice is left to the saver:
    // 8 for an opaque picture, 16 for a translucent one. The last case asks for 16 bits with an
    // opaque picture and gets them.
    const struct {
        bool translucent;
        int32_t depth;  // asked
        bool runLength;
        int32_t written;  // bits per pixel
    } cases[] = {
        {false, kDepthByAlpha, false, 8}, {false, 8, true, 8},
        {true, kDepthByAlpha, false, 16}, {true, 16, true, 16},
        {false, 16, false, 16},
    };
    for (const auto& c : cases) {
        const std::string what = std::to_string(c.written) + (c.runLength ? " bits rle" : " bits");
        const RgbaImage grey = Picture(c.translucent, true);
        TgaSaveOptions options;
        options.bitsPerPixel = c.depth;
        options.grey = true;
        options.runLength = c.runLength;
        // Sets a descriptor bit of its own, so the check below sees row order and alpha bits
        // together.
        options.origin = TgaOrigin::TopLeft;
        options.imageId = {'i', 'd'};
        options.extension = Notes();
        const TgaSaveOutcome saved = Save(grey, options);
        ASSERT_EQ(saved.status.result, RESULT_SUCCESS) << what << ": " << saved.status.message;
        EXPECT_EQ(saved.bitsPerPixel, c.written) << what;
        EXPECT_EQ(saved.warning, "") << what;
        const TgaFileFacts facts = Facts();
        EXPECT_EQ(facts.header.ImageType, c.runLength ? TGA_TYPE_GREY_RLE : TGA_TYPE_GREY) << what;
        EXPECT_EQ(facts.header.PixelDepth, c.written) << what;
        EXPECT_EQ(facts.header.ColorMapType, 0) << what;
        EXPECT_EQ(facts.header.ColorMapLength, 0) << what;
        // 16-bit grey declares 8 alpha bits, the second byte of each pixel, even if the picture is
        // opaque.
        EXPECT_EQ(facts.header.ImageDescriptor,
                  TGA_DESCRIPTOR_TOP_FIRST | (c.written == 16 ? 8 : 0))
            << what;
        EXPECT_EQ(facts.imageId, (std::vector<uint8_t>{'i', 'd'})) << what;
        ASSERT_TRUE(facts.extension.has_value()) << what;
        EXPECT_EQ(facts.extension->authorName, "Ann Author") << what;
        // The attributes type follows the picture and not the depth: the opaque picture at 16 bits
        // has an alpha byte in each pixel but is marked as having no alpha.
        EXPECT_EQ(facts.extension->attributesType,
                  c.translucent ? TGA_ATTRIBUTES_ALPHA : TGA_ATTRIBUTES_NO_ALPHA)
            << what;
        EXPECT_EQ(Loaded().pixels, grey.pixels) << what;
        // The length of run-length data depends on how the packets fall, so only raw files have a
        // size that can be worked out. At 8 bits it is 18 + 2 + 12 + 495 + 26 = 553 bytes.
        if (!c.runLength) {
            const std::size_t pixelBytes = 12 * static_cast<std::size_t>(c.written / 8);
            EXPECT_EQ(
                host_.FileBytes("out.tga").size(),
                TGA_HEADER_BYTES + 2 + pixelBytes + TGA_EXTENSION_AREA_BYTES + TGA_FOOTER_BYTES)
                << what << ": nothing but the header, ID, pixels, area and footer";
        }
    }
}

TEST_F(TgaSavedFile, GreyFilesOfColourOrAtOtherDepthsAreRefusedBeforeTheFile) {
    TgaSaveOptions options;
    options.grey = true;
    // With no depth given, the colour picture itself is the reason for the refusal.
    EXPECT_EQ(Save(Picture(false), options).status.result, RESULT_BAD_PARAMETER);
    options.bitsPerPixel = 24;
    // Here the picture is grey and only the depth of 24 is at fault.
    EXPECT_EQ(Save(Picture(false, true), options).status.result, RESULT_BAD_PARAMETER);
    // Must stay ahead of the save below, which does create the file. A refusal that came later
    // could leave an empty or half-written file behind.
    EXPECT_FALSE(host_.HasFile("out.tga"));
    // 8 bits keep no alpha, and say so.
    options.bitsPerPixel = 8;
    // Losing alpha is a warning and not a failure when 8 bits were asked for outright; left to
    // itself the saver picks 16 for such a picture.
    const TgaSaveOutcome dropped = Save(Picture(true, true), options);
    ASSERT_EQ(dropped.status.result, RESULT_SUCCESS);
    EXPECT_EQ(dropped.warning, "alpha dropped: 8-bit TGA pixels keep no alpha");
}

// RGB rows and indices with their palette, wherever they lie, save as the
// RGBA picture of the same pixels does: the same bytes at every depth and
// origin, raw and run-length, with the depth picked the same way.
TEST_F(TgaSavedFile, RgbRowsAndIndicesSaveAsTheirRgbaPicture) {
    const RgbaImage rgba = Picture(false);
    std::vector<uint8_t> rgb;
    for (std::size_t i = 0; i < rgba.pixels.size(); ++i) {
        // Skips every fourth byte, the alpha, leaving 36 bytes in rows of 12.
        if (i % 4 != 3) rgb.push_back(rgba.pixels[i]);
    }
    // Indices 11 down to 0 into a palette holding the pixels' colours.
    std::vector<uint8_t> indices(12);
    PaletteEntry palette[PALETTE_CAPACITY]{};
    for (uint8_t pixel = 0; pixel < 12; ++pixel) {
        const uint8_t* p = &rgba.pixels[4 * pixel];
        // Counting down makes each index differ from its pixel's position, so code that used the
        // position instead would give wrong colours.
        indices[pixel] = static_cast<uint8_t>(11 - pixel);
        // The entry takes blue first, so the RGBA bytes go in reversed.
        palette[11 - pixel] = PaletteEntry{p[2], p[1], p[0], 0};
    }
    const uint8_t* indexRows[] = {&indices[0], &indices[4], &indices[8]};
    // One source has evenly spaced rows, the other a list of row pointers with a palette, so both
    // ways of describing rows are covered.
    const TgaSavePicture sources[] = {
        {ConstPictureRows::Strided(rgb.data(), 4, 3, 3, 12)},
        {ConstPictureRows::Listed(indexRows, 4, 3, 1), palette},
    };
    // 8 bits is not in this list; indices kept as indices are checked after the loops.
    for (const int32_t depth : {16, 24, 32}) {
        for (const bool runLength : {false, true}) {
            for (const TgaOrigin origin : {TgaOrigin::TopLeft, TgaOrigin::BottomRight}) {
                TgaSaveOptions options;
                options.bitsPerPixel = depth;
                options.runLength = runLength;
                options.origin = origin;
                ASSERT_TRUE(Succeeded(Save(rgba, options).status));
                // Copied before the sources are saved, because they write to the same name.
                const Bytes expected = host_.FileBytes("out.tga");
                for (const TgaSavePicture& source : sources) {
                    const TgaSaveOutcome saved =
                        SaveTga(Module(), *host_.Context(), source, "out.tga", options);
                    ASSERT_TRUE(Succeeded(saved.status));
                    EXPECT_TRUE(saved.warning.empty());
                    EXPECT_EQ(host_.FileBytes("out.tga"), expected)
                        << depth << " bits, " << source.rows.PixelBytes() << "-byte pixels";
                }
            }
        }
    }
    // With default options the RGB rows get 24 bits, the same choice the RGBA picture gets in the
    // grey ramp test.
    const TgaSaveOutcome byPicture = SaveTga(Module(), *host_.Context(), sources[0], "out.tga", {});
    EXPECT_EQ(byPicture.bitsPerPixel, 24);
    // Indices are written as they are, with the palette as it is.
    const TgaSaveOutcome indexed = SaveTga(Module(), *host_.Context(), sources[1], "out.tga", {});
    EXPECT_EQ(indexed.bitsPerPixel, 8);
    const RgbaImage back = Loaded();
    EXPECT_EQ(Bytes(back.pixels.begin(), back.pixels.end()),
              Bytes(rgba.pixels.begin(), rgba.pixels.end()));
    const TgaFileFacts facts = Facts();
    EXPECT_EQ(facts.header.ImageType, TGA_TYPE_COLOR_MAPPED);
    // Bottom-left: the bottom row first.
    const Bytes file = host_.FileBytes("out.tga");
    // The pixels start after the colour map, and its length is taken from the header just read.
    const auto pixels =
        file.begin() + static_cast<std::ptrdiff_t>(TgaPixelDataOffset(facts.header));
    // The bottom row is pixels 8 to 11, whose indices are 3, 2, 1 and 0. A palette sorted or
    // rebuilt on the way would change these numbers even if the colours still came out right.
    EXPECT_EQ(Bytes(pixels, pixels + 4), (Bytes{3, 2, 1, 0}));
    // The same index rows without their palette are refused: one-byte pixels given this way are
    // not taken for grey levels.
    EXPECT_EQ(SaveTga(Module(), *host_.Context(), TgaSavePicture{sources[1].rows}, "out.tga", {})
                  .status.result,
              RESULT_BAD_PARAMETER);
}
