/*
 * Describes a TGA file by joining the module's answer with the facts the host reads itself, then
 * judges whether its pixels can be decoded. DescribeTga comes first; a refusal by the module does
 * not make it fail but is recorded in the description. DecodeObstacleOf works from that
 * description alone, without opening the file again, and compares the file's size with the least
 * its header calls for.
 */
#include "host/tga/tga_description.h"

#include <filesystem>
#include <system_error>

#include <tgafilter/tga_format.h>

#include "host/files/host_files.h"
#include "host/module/plain_words.h"
#include "host/module/result_names.h"

namespace tgahost {

namespace {

// "image type 3 (grey)".
std::string typeWords(uint8_t imageType) {
    return "image type " + std::to_string(imageType) + " (" + TgaImageTypeName(imageType) + ")";
}

// Why fltInfo gave RESULT_BAD_FORMAT, by the rule it applies.
std::string formatRefusal(const TgaHeader& header) {
    // Asks for the header's fault again to find words for it. An image type at fault, or no fault
    // found, is answered with the type itself.
    switch (TgaFindHeaderFault(&header)) {
        case TGA_FAULT_COLOR_MAP_TYPE:
            return "colour-map type " + std::to_string(header.ColorMapType);
        case TGA_FAULT_MAPPED_DEPTH:
            return "colour-mapped pixels of " + std::to_string(header.PixelDepth) + " bits";
        case TGA_FAULT_NO_COLOR_MAP: return "a colour-mapped image without a colour map";
        case TGA_FAULT_IMAGE_TYPE:
        case TGA_HEADER_SOUND: break;
    }
    return typeWords(header.ImageType);
}

// Why fltInfo gave RESULT_FAILURE: a depth or a width it does not describe.
std::string failureRefusal(const TgaHeader& header) {
    // A widest row of 0 marks a depth that is not described at all. It is tested before the width,
    // since otherwise every width above 0 would be blamed instead of the depth.
    const uint32_t widest = TgaInfoWidestRow(header.PixelDepth);
    if (widest == 0) return std::to_string(header.PixelDepth) + "-bit pixels";
    if (header.Width > widest) {
        return "rows wider than " + std::to_string(widest) + " pixels at " +
               std::to_string(header.PixelDepth) + " bits";
    }
    return "a header it could not read";
}

// Why fltInfo gave result for a file whose header reads as header.
std::string infoRefusal(int32_t result, const TgaHeader& header) {
    switch (result) {
        case RESULT_BAD_FORMAT: return formatRefusal(header);
        case RESULT_FAILURE: return failureRefusal(header);
        default: return DescribeResult(result);
    }
}

// How the host turns the pixels into RGBA, or false with the reason.
bool layoutOf(const TgaHeader& header, TgaPixelLayout& layout, std::string& unshowable) {
    // The kind may be set even when the result is false, and bitsPerPixel is set only on success,
    // so the layout counts only after true.
    const uint8_t depth = header.PixelDepth;
    bool known = false;
    switch (header.ImageType) {
        case TGA_TYPE_COLOR_MAPPED:
        case TGA_TYPE_COLOR_MAPPED_RLE:
            layout.kind = TgaPixelKind::Indexed;
            known = depth == 8;
            break;
        case TGA_TYPE_TRUE_COLOR:
        case TGA_TYPE_TRUE_COLOR_RLE:
            // Any depth other than 15 and 16 is put down as TrueColor here; the next line then
            // accepts only 24 and 32 of those.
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
        unshowable = typeWords(header.ImageType) + " at " + std::to_string(depth) +
                     " bits is not a pixel layout the host can show";
        return false;
    }
    layout.bitsPerPixel = depth;
    return true;
}

// The routines cannot tell a directory from a file they fail to read; the
// file system can, when the name is a real path. A directory is a file that
// cannot be opened, whichever step noticed it.
HostStatus unreadable(const std::string& path, HostStatus status) {
    std::error_code ignored;
    // With an error code the query reports failure instead of throwing. A name the file system
    // does not know gives false, and the original status stands.
    if (std::filesystem::is_directory(std::filesystem::u8path(path), ignored)) {
        return {RESULT_OPEN_FAILED, "a directory"};
    }
    return status;
}

// Takes the module's figures where it described the file and the header's own where it did not, so
// that a refused file still has a size and depth to show.
void describePicture(TgaDescription& description, TgaAlphaChoice alpha) {
    const TgaHeader& header = description.facts.header;
    const bool described = description.infoResult == RESULT_SUCCESS;
    description.width = described ? description.info.Width : header.Width;
    description.height = described ? description.info.Height : header.Height;
    description.bitsPerPixel = described ? description.info.BitsPerPixel : header.PixelDepth;
    description.runLength = TgaIsRunLengthType(header.ImageType);
    TgaPixelLayout& layout = description.layout;
    layout.view =
        described ? description.info.ViewPerspective : TgaViewOfDescriptor(header.ImageDescriptor);
    description.showable = layoutOf(header, layout, description.unshowable);
    // Alpha depends on the pixel kind, which means nothing for an unknown layout, so it keeps its
    // default.
    if (!description.showable) return;
    description.alpha = TgaAlphaOf(layout.kind, layout.bitsPerPixel,
                                   TgaAlphaDeclarationOf(description.facts), alpha);
}

}  // namespace

HostStatus DescribeTga(const FilterModule& module, ThreadContext& host, const std::string& path,
                       TgaDescription& description, TgaAlphaChoice alpha) {
    // Clears what an earlier call left, since some fields are set only on certain paths.
    description = TgaDescription{};
    {
        // The enclosing block ends this object's life before ReadTgaFileFacts is given the same
        // path.
        const HostFile file(host, path);
        if (!file.IsOpen()) return unreadable(path, {RESULT_OPEN_FAILED, "cannot be opened"});
        InfoRequest request{};
        request.FileHandle = file.Handle();
        request.Info = &description.info;
        request.HostContext = &host;
        // Kept rather than returned: a file the module refuses is still described from its header.
        description.infoResult = module.Info(&request);
    }
    const HostStatus read = ReadTgaFileFacts(host, path, description.facts);
    if (!read.Ok()) return unreadable(path, read);
    if (description.infoResult != RESULT_SUCCESS) {
        // Has to follow the reading of the facts, because the reason is worked out from the
        // header.
        description.refusal = infoRefusal(description.infoResult, description.facts.header);
    }
    describePicture(description, alpha);
    return {};
}

// Where the pixel data starts: behind the header, the image ID and the colour map. An ID of 10
// bytes and a map of 768 give 18 + 10 + 768 = 796. The sum is formed in 64 bits.
uint64_t TgaPixelDataOffset(const TgaHeader& header) {
    return TGA_HEADER_BYTES + uint64_t{header.IdLength} + TgaColorMapBytes(&header);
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
    const TgaHeader& header = facts.header;
    std::string words = "too short for " + sizeWords(description) + ": ";
    // The size of run-length data does not tell how many rows it holds, so bytes are given
    // instead.
    if (description.runLength) {
        return words + Counted(facts.fileSize, "byte") + ", at least " + std::to_string(least) +
               " needed";
    }
    const uint64_t start = TgaPixelDataOffset(header);
    const uint64_t rowBytes = uint64_t{header.Width} * TgaBytesOfBits(header.PixelDepth);
    // The first test keeps the unsigned subtraction from wrapping when the file ends before its
    // pixel data, the second avoids dividing by 0. At 100 x 50 and 24 bits a row takes 300 bytes,
    // so 3018 bytes with no ID or map hold (3018 - 18) / 300 = 10 of 50 rows. A partly stored row
    // is not counted.
    const uint64_t rows =
        facts.fileSize > start && rowBytes != 0 ? (facts.fileSize - start) / rowBytes : 0;
    return words + "pixel data: " + std::to_string(rows) + " of " + std::to_string(header.Height) +
           " rows present";
}

}  // namespace

// Gives the first obstacle found, or success when there is none. Of the module's refusals only
// RESULT_BAD_FORMAT ends the check; after RESULT_FAILURE the header's own figures go through the
// remaining tests. The layout is tested before the sizes, so an unsupported depth is named as such
// rather than as a short file.
HostStatus DecodeObstacleOf(const TgaDescription& description) {
    // fltLoad validates the header as fltInfo does.
    if (description.infoResult == RESULT_BAD_FORMAT) {
        return {RESULT_BAD_FORMAT, "not a TGA file the module reads: " + description.refusal};
    }
    if (!description.showable) return {RESULT_BAD_FORMAT, description.unshowable};
    const std::string noPixels = NoPixelsReason(description.width, description.height);
    if (!noPixels.empty()) return {RESULT_BAD_FORMAT, noPixels};
    const TgaFileFacts& facts = description.facts;
    // Compared before the total size, so that a file ending inside its image ID is reported by
    // that and not by missing pixels.
    if (facts.imageId.size() < facts.header.IdLength) {
        return {RESULT_READ_FAILED, "image ID: " + Counted(facts.header.IdLength, "byte") +
                                        " declared, the file ends after " +
                                        std::to_string(facts.imageId.size())};
    }
    // An 18-byte header may declare a gigabyte of pixels.
    const uint64_t least = LeastTgaFileBytes(facts.header);
    if (facts.fileSize < least) return {RESULT_READ_FAILED, missingPixelsWords(description, least)};
    return {};
}

// A lower bound: a file of this size may still be incomplete, a smaller one cannot hold the
// picture. Run-length data is smallest when every packet is a full run of 128 pixels, stored as a
// packet byte and one pixel. 640 x 480 at 24 bits needs 307200 / 128 = 2400 packets of 4 bytes,
// 9600 in all, against 921600 uncompressed. The division rounds up for a last, partly filled
// packet, and packets are counted over the whole picture, so the bound also holds where they cross
// rows.
uint64_t LeastTgaFileBytes(const TgaHeader& header) {
    const uint64_t pixels = uint64_t{header.Width} * header.Height;
    const uint64_t pixelBytes = TgaBytesOfBits(header.PixelDepth);
    const uint64_t pixelData =
        TgaIsRunLengthType(header.ImageType)
            ? (pixels + TGA_MAX_PACKET_PIXELS - 1) / TGA_MAX_PACKET_PIXELS * (1 + pixelBytes)
            : pixels * pixelBytes;
    return TgaPixelDataOffset(header) + pixelData;
}

// Takes any byte a header may hold, since refusals quote types the format does not assign.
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

}  // namespace tgahost
