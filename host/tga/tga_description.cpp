#include "host/tga/tga_description.h"

#include <tgafilter/tga_format.h>

#include <filesystem>
#include <system_error>

#include "host/files/host_files.h"
#include "host/module/plain_words.h"
#include "host/module/result_names.h"

namespace {

// The widest rows fltInfo takes at each depth it takes; 0 for other depths.
uint32_t widestInfoRow(uint8_t pixelDepth) {
    switch (pixelDepth) {
        case 8: return 64000;
        case 16: return 32000;
        case 24: return 20000;
        case 32: return 16000;
        default: return 0;
    }
}

// "image type 3 (grey)".
std::string typeWords(uint8_t imageType) {
    return "image type " + std::to_string(imageType) + " (" + TgaImageTypeName(imageType) + ")";
}

bool colorMappedType(uint8_t imageType) {
    return imageType == TGA_TYPE_COLOR_MAPPED || imageType == TGA_TYPE_COLOR_MAPPED_RLE;
}

bool runLengthType(uint8_t imageType) {
    return imageType > TGA_TYPE_GREY;
}

uint32_t bytesPerPixel(uint8_t pixelDepth) {
    return (pixelDepth + 7u) / 8u;
}

// The colour map the module skips: a colour-mapped file with entries has one
// whatever its ColorMapType says.
uint64_t colorMapBytes(const TgaFileHeader& header) {
    const bool present = header.colorMapType == 1 ||
                         (colorMappedType(header.imageType) && header.colorMapLength != 0);
    return present ? uint64_t{header.colorMapLength} * bytesPerPixel(header.colorMapEntrySize) : 0;
}

std::string formatRefusal(const TgaFileHeader& header) {
    if (header.colorMapType > 1) return "colour-map type " + std::to_string(header.colorMapType);
    if (colorMappedType(header.imageType) && header.pixelDepth != 8) {
        return "colour-mapped pixels of " + std::to_string(header.pixelDepth) + " bits";
    }
    if (colorMappedType(header.imageType)) return "a colour-mapped image without a colour map";
    return typeWords(header.imageType);
}

std::string failureRefusal(const TgaFileHeader& header) {
    const uint32_t widest = widestInfoRow(header.pixelDepth);
    if (widest == 0) return std::to_string(header.pixelDepth) + "-bit pixels";
    if (header.width > widest) {
        return "rows wider than " + std::to_string(widest) + " pixels at " +
               std::to_string(header.pixelDepth) + " bits";
    }
    return "a header it could not read";
}

// Why fltInfo gave result for a file whose header reads as header.
std::string infoRefusal(int32_t result, const TgaFileHeader& header) {
    switch (result) {
        case RESULT_BAD_FORMAT: return formatRefusal(header);
        case RESULT_FAILURE: return failureRefusal(header);
        default: return DescribeResult(result);
    }
}

// How the host turns the pixels into RGBA, or false with the reason.
bool layoutOf(const TgaFileHeader& header, TgaPixelLayout& layout, std::string& unshowable) {
    const uint8_t depth = header.pixelDepth;
    bool known = false;
    switch (header.imageType) {
        case TGA_TYPE_COLOR_MAPPED:
        case TGA_TYPE_COLOR_MAPPED_RLE:
            layout.kind = TgaPixelKind::Indexed;
            known = depth == 8;
            break;
        case TGA_TYPE_TRUE_COLOR:
        case TGA_TYPE_TRUE_COLOR_RLE:
            layout.kind =
                depth == 15 || depth == 16 ? TgaPixelKind::FiveBit : TgaPixelKind::TrueColor;
            known = depth == 15 || depth == 16 || depth == 24 || depth == 32;
            break;
        case TGA_TYPE_GREY:
        case TGA_TYPE_GREY_RLE:
            // 8-bit grey goes through the grey ramp the module makes its palette.
            layout.kind = depth == 8 ? TgaPixelKind::Indexed : TgaPixelKind::Grey;
            known = depth == 8 || depth == 16;
            break;
        default: break;
    }
    if (!known) {
        unshowable = typeWords(header.imageType) + " at " + std::to_string(depth) +
                     " bits is not a pixel layout the host can show";
        return false;
    }
    layout.bitsPerPixel = depth;
    return true;
}

int32_t viewOf(uint8_t imageDescriptor) {
    const bool topFirst = (imageDescriptor & TGA_DESCRIPTOR_TOP_FIRST) != 0;
    const bool rightToLeft = (imageDescriptor & TGA_DESCRIPTOR_RIGHT_TO_LEFT) != 0;
    if (topFirst) return rightToLeft ? VIEW_TOP_RIGHT : VIEW_TOP_LEFT;
    return rightToLeft ? VIEW_BOTTOM_RIGHT : VIEW_BOTTOM_LEFT;
}

// The routines cannot tell a directory from a file they fail to read; the
// file system can, when the name is a real path. A directory is a file that
// cannot be opened, whichever step noticed it.
int32_t unreadable(const std::string& path, int32_t result, const std::string& error,
                   TgaDescription& description) {
    std::error_code ignored;
    if (std::filesystem::is_directory(std::filesystem::u8path(path), ignored)) {
        description.refusal = "a directory";
        return RESULT_OPEN_FAILED;
    }
    description.refusal = error;
    return result;
}

void describePicture(TgaDescription& description, TgaAlphaChoice alpha) {
    const TgaFileHeader& header = description.facts.header;
    const bool described = description.infoResult == RESULT_SUCCESS;
    description.width = described ? description.info.Width : header.width;
    description.height = described ? description.info.Height : header.height;
    description.bitsPerPixel = described ? description.info.BitsPerPixel : header.pixelDepth;
    description.runLength = runLengthType(header.imageType);
    TgaPixelLayout& layout = description.layout;
    layout.view = described ? description.info.ViewPerspective : viewOf(header.imageDescriptor);
    description.showable = layoutOf(header, layout, description.unshowable);
    if (!description.showable) return;
    const auto& extension = description.facts.extension;
    description.alpha = TgaAlphaOf(layout.kind, layout.bitsPerPixel,
                                   extension ? extension->attributesType : std::nullopt, alpha);
    layout.alphaByte = description.alpha != TgaAlpha::None;
}

}  // namespace

int32_t DescribeTga(const FilterModule& module, ThreadContext& host, const std::string& path,
                    TgaDescription& description, TgaAlphaChoice alpha) {
    description = TgaDescription{};
    {
        const HostFile file(host, path);
        if (!file.IsOpen()) {
            return unreadable(path, RESULT_OPEN_FAILED, "cannot be opened", description);
        }
        InfoRequest request{};
        request.FileHandle = file.Handle();
        request.Info = &description.info;
        request.HostContext = &host;
        description.infoResult = module.Info(&request);
    }
    std::string error;
    if (!ReadTgaFileFacts(host, path, description.facts, error)) {
        return unreadable(path, RESULT_READ_FAILED, error, description);
    }
    if (description.infoResult != RESULT_SUCCESS) {
        description.refusal = infoRefusal(description.infoResult, description.facts.header);
    }
    describePicture(description, alpha);
    return RESULT_SUCCESS;
}

namespace {

std::string sizeWords(const TgaDescription& description) {
    return WithArticle(std::to_string(description.width) + " x " +
                       std::to_string(description.height) + " picture of " +
                       std::to_string(description.bitsPerPixel) + " bits");
}

// A file that ends before its pixel data does: for uncompressed files, the
// rows it holds.
std::string missingPixelsWords(const TgaDescription& description, uint64_t least) {
    const TgaFileFacts& facts = description.facts;
    const TgaFileHeader& header = facts.header;
    std::string words = "too short for " + sizeWords(description) + ": ";
    if (description.runLength) {
        return words + Counted(facts.fileSize, "byte") + ", at least " + std::to_string(least) +
               " needed";
    }
    const uint64_t start = TGA_HEADER_BYTES + uint64_t{header.idLength} + colorMapBytes(header);
    const uint64_t rowBytes = uint64_t{header.width} * bytesPerPixel(header.pixelDepth);
    const uint64_t rows =
        facts.fileSize > start && rowBytes != 0 ? (facts.fileSize - start) / rowBytes : 0;
    return words + "pixel data: " + std::to_string(rows) + " of " + std::to_string(header.height) +
           " rows present";
}

// "the 4th byte" of 32-bit pixels, "the 2nd byte" of 16-bit grey.
std::string alphaByteWords(const TgaPixelLayout& layout) {
    return layout.kind == TgaPixelKind::Grey ? "the 2nd byte" : "the 4th byte";
}

}  // namespace

TgaDecodeObstacle DecodeObstacleOf(const TgaDescription& description) {
    // fltLoad validates the header as fltInfo does.
    if (description.infoResult == RESULT_BAD_FORMAT) {
        return {RESULT_BAD_FORMAT, "not a TGA file the module reads: " + description.refusal};
    }
    if (!description.showable) return {RESULT_BAD_FORMAT, description.unshowable};
    const TgaFileFacts& facts = description.facts;
    if (facts.imageId.size() < facts.header.idLength) {
        return {RESULT_READ_FAILED, "image ID: " + Counted(facts.header.idLength, "byte") +
                                        " declared, the file ends after " +
                                        std::to_string(facts.imageId.size())};
    }
    // An 18-byte header may declare a gigabyte of pixels.
    const uint64_t least = LeastTgaFileBytes(facts.header);
    if (facts.fileSize < least) return {RESULT_READ_FAILED, missingPixelsWords(description, least)};
    return {};
}

std::string TgaAlphaWords(const TgaDescription& description) {
    const TgaPixelLayout& layout = description.layout;
    if (!description.showable) return "none (the host cannot show the pixels)";
    const bool alphaByte = (layout.kind == TgaPixelKind::TrueColor && layout.bitsPerPixel == 32) ||
                           (layout.kind == TgaPixelKind::Grey && layout.bitsPerPixel == 16);
    if (!alphaByte) {
        if (layout.kind == TgaPixelKind::FiveBit)
            return "none (a 5-5-5 attribute bit is not alpha)";
        return "none (" + std::to_string(layout.bitsPerPixel) + "-bit pixels carry no alpha)";
    }
    const auto& extension = description.facts.extension;
    const std::string reason =
        extension && extension->attributesType
            ? "extension area: attributes type " + std::to_string(*extension->attributesType)
            : "no attributes type says otherwise";
    const std::string byte = alphaByteWords(layout);
    switch (description.alpha) {
        case TgaAlpha::None: return "none (" + reason + "), --alpha keep to read " + byte;
        case TgaAlpha::Premultiplied:
            return byte + ", premultiplied, shown straight (" + reason + ")";
        case TgaAlpha::Straight: break;
    }
    return byte + " (" + reason + ")";
}

uint64_t LeastTgaFileBytes(const TgaFileHeader& header) {
    const uint64_t pixels = uint64_t{header.width} * header.height;
    const uint64_t pixelBytes = bytesPerPixel(header.pixelDepth);
    const uint64_t pixelData =
        runLengthType(header.imageType)
            ? (pixels + TGA_MAX_PACKET_PIXELS - 1) / TGA_MAX_PACKET_PIXELS * (1 + pixelBytes)
            : pixels * pixelBytes;
    return TGA_HEADER_BYTES + uint64_t{header.idLength} + colorMapBytes(header) + pixelData;
}

std::string TgaImageTypeName(uint8_t imageType) {
    switch (imageType) {
        case TGA_TYPE_NO_IMAGE: return "no image data";
        case TGA_TYPE_COLOR_MAPPED: return "colour-mapped";
        case TGA_TYPE_TRUE_COLOR: return "true colour";
        case TGA_TYPE_GREY: return "grey";
        case TGA_TYPE_COLOR_MAPPED_RLE: return "run-length colour-mapped";
        case TGA_TYPE_TRUE_COLOR_RLE: return "run-length true colour";
        case TGA_TYPE_GREY_RLE: return "run-length grey";
        default: return "unknown";
    }
}
