// The reference host's conversions between the rows a TGA file stores and
// top-down RGBA pictures: every depth, the pixel order of each view, and the
// alpha rule.
#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>
#include <vector>

#include <tgafilter/tga_format.h>

#include "host/tga/five_bit_channels.h"
#include "host/tga/tga_alpha.h"
#include "host/tga/tga_row_decoding.h"
#include "host/tga/tga_row_encoding.h"

using namespace tgahost;

namespace {

using Bytes = std::vector<uint8_t>;

// One stored row of two pixels and the eight RGBA bytes it must decode to. The layout's braces
// give the kind, the bits per pixel and the view, in that order. The RGB test reuses the same
// table by skipping the two alpha bytes, so a case added here is checked in both formats.
struct DecodeCase {
    const char* what;
    TgaPixelLayout layout;
    Bytes fileRow;  // two pixels
    Bytes rgba;
};

// Entries 1 and 2 differ in every channel.
std::vector<PaletteEntry> TwoColourPalette() {
    // The palette has its full capacity with every other entry zero, so an index that is off by
    // one, or read as a colour, gives wrong bytes. Entry 1 is {10, 20, 30, 99} and comes out as
    // 30, 20, 10, 255: entries start with blue, and their fourth byte must not reach the alpha.
    std::vector<PaletteEntry> palette(PALETTE_CAPACITY, PaletteEntry{0, 0, 0, 0});
    palette[1] = PaletteEntry{10, 20, 30, 99};
    palette[2] = PaletteEntry{40, 50, 60, 99};
    return palette;
}

constexpr TgaPixelKind kIndexed = TgaPixelKind::Indexed;
constexpr TgaPixelKind kGrey = TgaPixelKind::Grey;
constexpr TgaPixelKind kFiveBit = TgaPixelKind::FiveBit;
constexpr TgaPixelKind kTrueColor = TgaPixelKind::TrueColor;

// The 5-5-5 rows are little-endian words: 0x00, 0x7C is 0x7C00, whose bits 10 to 14 hold red 31,
// widened to 255. 0x10, 0x42 is 0x4210, 16 in each channel, and 16 x 255 / 31 = 131.6 becomes 131;
// repeating the high bits would give 132 and fail.
const DecodeCase kDecodeCases[] = {
    {"8-bit indices through the palette, opaque",
     {kIndexed, 8, VIEW_TOP_LEFT},
     {1, 2},
     {30, 20, 10, 255, 60, 50, 40, 255}},
    {"right-to-left rows are mirrored",
     {kIndexed, 8, VIEW_TOP_RIGHT},
     {1, 2},
     {60, 50, 40, 255, 30, 20, 10, 255}},
    {"5-5-5 red and blue, little-endian",
     {kFiveBit, 16, VIEW_TOP_LEFT},
     {0x00, 0x7C, 0x1F, 0x00},
     {255, 0, 0, 255, 0, 0, 255, 255}},
    {"5-5-5 mid grey widens 16 to 131, rounding down",
     {kFiveBit, 16, VIEW_TOP_LEFT},
     {0x10, 0x42, 0xE0, 0x03},
     {131, 131, 131, 255, 0, 255, 0, 255}},
    {"5-5-5 attribute bit is not alpha",
     {kFiveBit, 16, VIEW_BOTTOM_LEFT},
     {0xE0, 0x03, 0xE0, 0x83},
     {0, 255, 0, 255, 0, 255, 0, 255}},
    {"15-bit pixels are 5-5-5 whatever the top bit",
     {kFiveBit, 15, VIEW_TOP_LEFT},
     {0x1F, 0x80, 0x00, 0x7C},
     {0, 0, 255, 255, 255, 0, 0, 255}},
    {"grey and alpha bytes",
     {kGrey, 16, VIEW_TOP_LEFT},
     {9, 200, 7, 0},
     {9, 9, 9, 200, 7, 7, 7, 0}},
    {"24-bit B, G, R",
     {kTrueColor, 24, VIEW_TOP_LEFT},
     {1, 2, 3, 4, 5, 6},
     {3, 2, 1, 255, 6, 5, 4, 255}},
    {"24-bit bottom-right rows are mirrored",
     {kTrueColor, 24, VIEW_BOTTOM_RIGHT},
     {1, 2, 3, 4, 5, 6},
     {6, 5, 4, 255, 3, 2, 1, 255}},
    {"32-bit fourth byte as stored",
     {kTrueColor, 32, VIEW_TOP_LEFT},
     {1, 2, 3, 4, 5, 6, 7, 8},
     {3, 2, 1, 4, 7, 6, 5, 8}},
};

}  // namespace

TEST(HostRows, FileRowsBecomeRgba) {
    const std::vector<PaletteEntry> palette = TwoColourPalette();
    for (const DecodeCase& c : kDecodeCases) {
        // No expected byte is 0xEE, so a byte the conversion leaves unwritten fails the
        // comparison.
        Bytes rgba(8, 0xEE);
        FileRowToPixels(c.fileRow.data(), 2, c.layout, palette.data(), TgaPixelFormat::Rgba,
                        rgba.data());
        EXPECT_EQ(rgba, c.rgba) << c.what;
    }
}

TEST(HostRows, RgbRowsAreTheRgbaRowsWithoutAlpha) {
    const std::vector<PaletteEntry> palette = TwoColourPalette();
    for (const DecodeCase& c : kDecodeCases) {
        // Two RGB pixels take six bytes and the seventh is a guard: storing the last pixel as a
        // four-byte word would overwrite it.
        Bytes rgb(7, 0xEE);
        FileRowToPixels(c.fileRow.data(), 2, c.layout, palette.data(), TgaPixelFormat::Rgb,
                        rgb.data());
        // Bytes 3 and 7 of the RGBA row are the alphas and are left out; the closing 0xEE is the
        // guard, which must survive.
        const Bytes wanted = {c.rgba[0], c.rgba[1], c.rgba[2], c.rgba[4],
                              c.rgba[5], c.rgba[6], 0xEE};
        EXPECT_EQ(rgb, wanted) << c.what;
    }
}

TEST(HostRows, SingleBytesAreTheStoredIndicesOrGreys) {
    struct Case {
        const char* what;
        TgaPixelLayout layout;
        Bytes fileRow;  // two pixels
        Bytes single;
    };
    const Case cases[] = {
        {"indices as stored", {kIndexed, 8, VIEW_TOP_LEFT}, {1, 2}, {1, 2}},
        {"right-to-left indices mirrored", {kIndexed, 8, VIEW_BOTTOM_RIGHT}, {1, 2}, {2, 1}},
        {"the grey byte of grey and alpha", {kGrey, 16, VIEW_TOP_LEFT}, {9, 200, 7, 0}, {9, 7}},
    };
    for (const Case& c : cases) {
        Bytes single(3, 0xEE);
        // The format is asked about before it is used: one byte per pixel suits indices and greys,
        // while the two colour layouts after the loop must be refused.
        EXPECT_TRUE(TgaPixelFormatFits(TgaPixelFormat::Single, c.layout)) << c.what;
        // No palette is passed, because indices are handed out as stored and not looked up.
        FileRowToPixels(c.fileRow.data(), 2, c.layout, nullptr, TgaPixelFormat::Single,
                        single.data());
        EXPECT_EQ(single, (Bytes{c.single[0], c.single[1], 0xEE})) << c.what;
    }
    EXPECT_FALSE(TgaPixelFormatFits(TgaPixelFormat::Single, {kTrueColor, 24, 0}));
    EXPECT_FALSE(TgaPixelFormatFits(TgaPixelFormat::Single, {kFiveBit, 16, 0}));
}

TEST(HostRows, StoredRowsTakeTheirPlaceByView) {
    struct Case {
        int32_t view;
        int32_t storedRow;
        int32_t pictureRow;
    };
    // The picture has three rows. Top views keep the stored row's number, while bottom views turn
    // row r into 3 - 1 - r, so 0 becomes 2, 2 becomes 0 and the middle row stays. Left or right
    // makes no difference here, since mirroring happens within a row.
    const Case cases[] = {
        {VIEW_TOP_LEFT, 0, 0},    {VIEW_TOP_RIGHT, 2, 2},    {VIEW_BOTTOM_LEFT, 0, 2},
        {VIEW_BOTTOM_LEFT, 2, 0}, {VIEW_BOTTOM_RIGHT, 1, 1}, {VIEW_BOTTOM_RIGHT, 2, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TgaPictureRowOf(c.storedRow, 3, c.view), c.pictureRow)
            << "view " << c.view << ", stored row " << c.storedRow;
    }
}

TEST(HostRows, RgbaBecomesTrueColourRows) {
    // Opaque red, green with alpha 0, and a grey of 132 whose alpha of 128 lies exactly on the
    // threshold for the 16-bit top bit.
    const Bytes rgba = {255, 0, 0, 255, 0, 255, 0, 0, 132, 132, 132, 128};
    struct Case {
        int32_t bitsPerPixel;
        Bytes fileRow;
    };
    // At 16 bits, red is 31 << 10 with the top bit set, 0xFC00, stored low byte first. Green with
    // alpha 0 is 0x03E0, without the top bit. Grey 132 reduces to 16 per channel, 0x4210, and its
    // alpha sets the top bit to give 0xC210. At 24 bits the transparent green keeps its colour and
    // only loses its alpha.
    const Case cases[] = {
        // Top bit for alpha of 128 and more.
        {16, {0x00, 0xFC, 0xE0, 0x03, 0x10, 0xC2}},
        {24, {0, 0, 255, 0, 255, 0, 132, 132, 132}},
        {32, {0, 0, 255, 255, 0, 255, 0, 0, 132, 132, 132, 128}},
    };
    for (const Case& c : cases) {
        // The extra byte is a guard behind the row, compared separately below.
        Bytes fileRow(c.fileRow.size() + 1, 0xEE);
        RgbaToFileRow(rgba.data(), 3, c.bitsPerPixel, fileRow.data());
        EXPECT_EQ(Bytes(fileRow.begin(), fileRow.end() - 1), c.fileRow)
            << c.bitsPerPixel << " bits";
        EXPECT_EQ(fileRow.back(), 0xEE) << "nothing written beyond the row at " << c.bitsPerPixel;
    }
}

// The conversion tells a save whether it drops alpha; a 24-bit row takes its
// last pixel apart from the others, so a translucent one is tried at either end.
TEST(HostRows, RowConversionTellsWhetherEveryPixelWasOpaque) {
    const Bytes opaque = {1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255};
    struct Case {
        const char* what;
        std::size_t translucentPixel;  // 3: none
        bool opaque;
    };
    const Case cases[] = {
        {"all opaque", 3, true},
        {"first pixel translucent", 0, false},
        {"last pixel translucent", 2, false},
    };
    // The answer concerns the source pixels, so it must be the same at every depth, including 32
    // bits, where the alpha is stored and nothing is lost.
    for (const int32_t bitsPerPixel : {16, 24, 32}) {
        for (const Case& c : cases) {
            Bytes rgba = opaque;
            // 254 is the alpha nearest to opaque and still counts as translucent, even though a
            // 16-bit row would set its top bit just as for 255.
            if (c.translucentPixel < 3) rgba[c.translucentPixel * 4 + 3] = 254;
            // Sized for the widest case, three pixels of four bytes; narrower depths fill only the
            // front, and the contents are not compared here.
            Bytes fileRow(3 * 4);
            EXPECT_EQ(RgbaToFileRow(rgba.data(), 3, bitsPerPixel, fileRow.data()), c.opaque)
                << c.what << " at " << bitsPerPixel;
        }
    }
}

// 24-bit rows are stored two pixels a word, then one, then the last by
// bytes; 32-bit rows eight words at a time, then a word at a time. Every
// width over a few of those steps gets each pixel right both ways, writes
// nothing past the row, and sees a translucent pixel wherever it lies.
TEST(HostRows, TrueColourRowsOfEveryWidthConvertWholly) {
    for (const int32_t bitsPerPixel : {24, 32}) {
        // 19 is two steps of eight words and three single words, so the 32-bit path runs with no
        // full step, one and two, each with leftovers, and 24-bit rows end on both odd and even
        // widths.
        for (int32_t width = 1; width <= 19; ++width) {
            // -1 matches no pixel and so gives the fully opaque row; the other values move a
            // single translucent pixel through every position.
            for (int32_t translucent = -1; translucent < width; ++translucent) {
                Bytes rgba, expected;
                for (int32_t x = 0; x < width; ++x) {
                    // The channels count up from 1 to at most 57, at x = 18, without repeating. A
                    // swapped channel or shifted pixel therefore shows, and no colour can be
                    // mistaken for the alphas 200 and 255 or for the 0xEE guard.
                    const uint8_t r = static_cast<uint8_t>(3 * x + 1);
                    const uint8_t g = static_cast<uint8_t>(r + 1), b = static_cast<uint8_t>(r + 2);
                    const uint8_t alpha = x == translucent ? 200 : 255;
                    rgba.insert(rgba.end(), {r, g, b, alpha});
                    expected.insert(expected.end(), {b, g, r});
                    if (bitsPerPixel == 32) expected.push_back(alpha);
                }
                // The guard is eight bytes wide because rows are written in words, so an overshoot
                // can be longer than one byte.
                Bytes fileRow(expected.size() + 8, 0xEE);
                const bool opaque = RgbaToFileRow(rgba.data(), width, bitsPerPixel, fileRow.data());
                const std::string what = std::to_string(bitsPerPixel) + " bits, width " +
                                         std::to_string(width) + ", translucent " +
                                         std::to_string(translucent);
                EXPECT_EQ(Bytes(fileRow.begin(), fileRow.begin() + expected.size()), expected)
                    << what;
                EXPECT_EQ(Bytes(fileRow.begin() + expected.size(), fileRow.end()), Bytes(8, 0xEE))
                    << what;
                EXPECT_EQ(opaque, translucent < 0) << what;
                // Only 32-bit rows still hold the alpha, so only they can be read back and
                // compared with the whole source.
                if (bitsPerPixel != 32) continue;
                Bytes back(rgba.size() + 8, 0xEE);
                FileRowToPixels(fileRow.data(), width, {kTrueColor, 32, VIEW_TOP_LEFT}, nullptr,
                                TgaPixelFormat::Rgba, back.data());
                Bytes wanted = rgba;
                wanted.insert(wanted.end(), 8, 0xEE);
                EXPECT_EQ(back, wanted) << what << ", read back";
            }
        }
    }
}

TEST(HostRows, FiveBitChannelsWidenAsOtherReadersDoAndComeBackClose) {
    for (uint32_t channel = 0; channel <= kFiveBitMax; ++channel) {
        // Widening must lose nothing: each of the 32 levels has to reduce to itself again, or a
        // picture would change with every load and save.
        EXPECT_EQ(ReduceToFiveBits(ExpandFiveBits(channel)), channel);
    }
    EXPECT_EQ(ExpandFiveBits(0), 0);
    // 3 x 255 / 31 = 24.7, which is rounded down.
    EXPECT_EQ(ExpandFiveBits(3), 24);  // Pillow, ImageMagick and stb_image: not the nearer 25
    EXPECT_EQ(ExpandFiveBits(kFiveBitMax), 255);
    for (int value = 0; value <= 255; ++value) {
        const int back = ExpandFiveBits(ReduceToFiveBits(static_cast<uint8_t>(value)));
        // Widened levels lie 8 or 9 apart, so the nearest one is never more than 4 away.
        EXPECT_LE(std::abs(back - value), 4) << value;
        for (uint32_t channel = 0; channel <= kFiveBitMax; ++channel) {
            // Tries every level to prove that none is nearer than the one chosen. Ties pass: 4
            // lies equally far from the levels 0 and 8, and either is accepted.
            EXPECT_LE(std::abs(back - value), std::abs(ExpandFiveBits(channel) - value)) << value;
        }
    }
}

// Each choice for every declaration that decides something: the
// attributes type where the format assigns it, else the attribute bits.
TEST(HostAlpha, EachChoiceReadsTheByteBesideTheColourByItsRule) {
    using A = TgaAlpha;
    const std::optional<uint8_t> none;
    struct Case {
        uint8_t attributeBits;
        std::optional<uint8_t> attributesType;
        // What Auto and Keep must both answer, then what Declared must answer. Opaque needs no
        // column, as it gives None for every declaration.
        TgaAlpha automatic, declared;
    };
    // The declaration matters to Auto only when it says premultiplied; otherwise the byte counts
    // as straight alpha. Declared follows an assigned type over the bits: 8 bits with the no-alpha
    // type give None, and 0 bits with the alpha type give Straight.
    const Case cases[] = {
        {8, none, A::Straight, A::Straight},
        {0, none, A::Straight, A::None},
        {8, uint8_t{TGA_ATTRIBUTES_NO_ALPHA}, A::Straight, A::None},
        {8, uint8_t{TGA_ATTRIBUTES_UNDEFINED_IGNORED}, A::Straight, A::None},
        {8, uint8_t{TGA_ATTRIBUTES_UNDEFINED_RETAINED}, A::Straight, A::None},
        {0, uint8_t{TGA_ATTRIBUTES_ALPHA}, A::Straight, A::Straight},
        {0, uint8_t{TGA_ATTRIBUTES_PREMULTIPLIED_ALPHA}, A::Premultiplied, A::Premultiplied},
        // A type the format leaves unassigned says nothing.
        {0, uint8_t{7}, A::Straight, A::None},
        {8, uint8_t{7}, A::Straight, A::Straight},
    };
    for (const Case& c : cases) {
        const TgaAlphaDeclaration declaration{c.attributeBits, c.attributesType};
        for (const auto& [kind, bits] : {std::pair{kTrueColor, 32}, std::pair{kGrey, 16}}) {
            // 255 stands for a missing type in the failure message only; the declaration itself
            // keeps the empty optional.
            const std::string what = std::to_string(bits) + " bits, " +
                                     std::to_string(c.attributeBits) + " attribute bits, type " +
                                     std::to_string(c.attributesType.value_or(255));
            EXPECT_EQ(TgaAlphaOf(kind, bits, declaration, TgaAlphaChoice::Auto), c.automatic)
                << what;
            EXPECT_EQ(TgaAlphaOf(kind, bits, declaration, TgaAlphaChoice::Keep), c.automatic)
                << what;
            EXPECT_EQ(TgaAlphaOf(kind, bits, declaration, TgaAlphaChoice::Declared), c.declared)
                << what;
            EXPECT_EQ(TgaAlphaOf(kind, bits, declaration, TgaAlphaChoice::Opaque), A::None) << what;
        }
        // Pixels without an alpha byte have nothing to decide.
        for (const auto& [kind, bits] :
             {std::pair{kTrueColor, 24}, std::pair{kFiveBit, 16}, std::pair{kIndexed, 8}}) {
            // Keep is the choice tried because it holds on to an alpha byte wherever there is one,
            // yet must still answer None here. That includes 16-bit five-bit pixels, whose top bit
            // is not alpha.
            EXPECT_EQ(TgaAlphaOf(kind, bits, declaration, TgaAlphaChoice::Keep), A::None);
        }
    }
}

TEST(HostAlpha, ChoicesAreReadFromTheHostsOneListOfNames) {
    // The order is compared as well as the names.
    EXPECT_EQ(TgaAlphaChoiceNames(),
              (std::vector<std::string>{"auto", "declared", "keep", "opaque"}));
    for (const TgaAlphaChoiceName& named : kTgaAlphaChoices) {
        TgaAlphaChoice choice = TgaAlphaChoice::Opaque;
        EXPECT_TRUE(ParseTgaAlphaChoice(named.name, choice)) << named.name;
        EXPECT_EQ(choice, named.choice) << named.name;
    }
    // A refused name must leave the caller's value alone. Matching is case-sensitive, so "Keep" is
    // refused although "keep" is in the list, and so is the empty name.
    TgaAlphaChoice untouched = TgaAlphaChoice::Opaque;
    EXPECT_FALSE(ParseTgaAlphaChoice("Keep", untouched));
    EXPECT_FALSE(ParseTgaAlphaChoice("", untouched));
    EXPECT_EQ(untouched, TgaAlphaChoice::Opaque);
}

TEST(HostAlpha, PicturesAreFinishedByTheChoice) {
    using A = TgaAlpha;
    using C = TgaAlphaChoice;
    struct Case {
        const char* what;
        TgaAlpha alpha;
        TgaAlphaChoice choice;
        Bytes stored;  // two RGBA pixels as decoded
        Bytes shown;
        bool dropped;  // alpha that auto shows was made opaque
    };
    // Alpha that is 0 everywhere becomes opaque under Auto, but stays under Keep and Declared when
    // the alpha is straight. The premultiplied Auto case keeps its colours, where dividing by
    // alpha would have lost them. In the conversion case 1 x 255 / 100 = 2.55 gives 3, 120 would
    // give 306 and is clamped to 255, and a pixel with alpha 0 turns wholly zero.
    const Case cases[] = {
        {"straight alpha stays",
         A::Straight,
         C::Auto,
         {10, 20, 30, 0, 40, 50, 60, 7},
         {10, 20, 30, 0, 40, 50, 60, 7},
         false},
        {"alpha 0 everywhere is absent",
         A::Straight,
         C::Auto,
         {10, 20, 30, 0, 40, 50, 60, 0},
         {10, 20, 30, 255, 40, 50, 60, 255},
         false},
        {"premultiplied alpha 0 everywhere keeps its colours",
         A::Premultiplied,
         C::Auto,
         {10, 20, 30, 0, 40, 50, 60, 0},
         {10, 20, 30, 255, 40, 50, 60, 255},
         false},
        {"keep leaves alpha 0 everywhere",
         A::Straight,
         C::Keep,
         {10, 20, 30, 0, 40, 50, 60, 0},
         {10, 20, 30, 0, 40, 50, 60, 0},
         false},
        {"declared alpha 0 everywhere stays",
         A::Straight,
         C::Declared,
         {10, 20, 30, 0, 40, 50, 60, 0},
         {10, 20, 30, 0, 40, 50, 60, 0},
         false},
        // 50 x 255 / 100 = 127.5 rounds up; channels above their alpha are clamped.
        {"premultiplied becomes straight",
         A::Premultiplied,
         C::Keep,
         {50, 1, 120, 100, 9, 9, 9, 0},
         {128, 3, 255, 100, 0, 0, 0, 0},
         false},
        {"no alpha over alpha that varies drops it",
         A::None,
         C::Opaque,
         {10, 20, 30, 0, 40, 50, 60, 7},
         {10, 20, 30, 255, 40, 50, 60, 255},
         true},
        {"no alpha over alpha 0 everywhere drops nothing",
         A::None,
         C::Declared,
         {10, 20, 30, 0, 40, 50, 60, 0},
         {10, 20, 30, 255, 40, 50, 60, 255},
         false},
        {"no alpha over opaque pixels drops nothing",
         A::None,
         C::Opaque,
         {10, 20, 30, 255, 40, 50, 60, 255},
         {10, 20, 30, 255, 40, 50, 60, 255},
         false},
    };
    for (const Case& c : cases) {
        // A fresh picture for each case, since finishing rewrites the pixels in place.
        RgbaImage image;
        image.width = 2;
        image.height = 1;
        image.pixels.assign(c.stored.begin(), c.stored.end());
        // This has to run before the pixels are compared. It returns true only where Auto would
        // have shown alpha that is now gone: 0 and 7 count as dropped, while 0 everywhere does
        // not, as Auto makes that opaque too.
        EXPECT_EQ(FinishTgaAlpha(c.alpha, c.choice, image), c.dropped) << c.what;
        EXPECT_EQ(Bytes(image.pixels.begin(), image.pixels.end()), c.shown) << c.what;
    }
}
