/*
 * Turns the outcome of the pixel pass into findings. CheckTgaPixelDataStart comes before the pass
 * and tells whether there is any point in running it; CheckTgaPixelData comes after and reads the
 * pass's result, delivered rows, packet crossings and census. An early end is an error, while
 * crossing packets and indices outside the map are warnings. Those two are reported even after a
 * failed load, for the part that was read.
 */
#include "host/check/pixel_checks.h"

#include <tgafilter/tga_format.h>

#include "host/module/plain_words.h"
#include "host/module/result_names.h"

namespace tgahost {

namespace {

using std::to_string;

// Rows count from 0, so the last row of a picture 480 high reads as row 479 of 480.
std::string rowWords(int64_t row, int32_t height) {
    return "stored row " + to_string(row) + " of " + to_string(height);
}

// fltLoad stopped early: where the data ran out, or what else it said. A
// read that fails with data left is the routines' doing, not the file's.
void checkEnd(const TgaDescription& description, const PixelPass& pass, TgaCheckReport& report) {
    if (pass.result == RESULT_SUCCESS) return;
    const TgaFileFacts& facts = description.facts;
    const int32_t height = facts.header.Height;
    const uint64_t rowBytes =
        uint64_t{facts.header.Width} * TgaBytesOfBits(facts.header.PixelDepth);
    // The end of uncompressed data: 100 x 50 pixels of 24 bits take 300 bytes a row and 15000 in
    // all, added to the data's offset. Run-length data has no size known beforehand, so there the
    // missing dataEnd is the sign instead.
    const uint64_t wanted = TgaPixelDataOffset(facts.header) + rowBytes * height;
    // A failed read alone does not prove a short file; the data must also be found incomplete.
    // Otherwise the failure falls through to the general finding below.
    const bool dataMissing = pass.result == RESULT_READ_FAILED &&
                             (description.runLength ? !pass.dataEnd : facts.fileSize < wanted);
    const std::string missing = ": readers fill the rest with black or refuse the file";
    if (dataMissing && description.runLength) {
        // Rows before deliveredRows arrived whole, so that count is also the number of the row in
        // which the data ran out.
        report.Add(TgaSeverity::Error, "rle-data-ends-early",
                   "the run-length data ends with the file at byte " + to_string(facts.fileSize) +
                       ", in " + rowWords(pass.deliveredRows, height) + missing,
                   facts.fileSize, pass.deliveredRows);
    } else if (dataMissing) {
        // The subtraction cannot wrap, because this branch is reached only when fileSize is below
        // wanted.
        report.Add(TgaSeverity::Error, "data-truncated",
                   "the file ends at byte " + to_string(facts.fileSize) + ", in " +
                       rowWords(pass.deliveredRows, height) + ", " +
                       Counted(wanted - facts.fileSize, "byte") + " short of its pixel data" +
                       missing,
                   facts.fileSize, pass.deliveredRows);
    } else if (report.Verdict() != TgaVerdict::Errors) {
        // The header findings name what the module refuses, where they can.
        report.Add(TgaSeverity::Error, "load-failed",
                   "fltLoad refuses the file: " + DescribeResult(pass.result));
    }
}

void checkPackets(const PixelPass& pass, TgaCheckReport& report) {
    const PacketCrossings& crossings = pass.crossings;
    if (crossings.count == 0) return;
    report.Add(TgaSeverity::Warning, "rle-packet-crosses-row",
               Counted(crossings.count, "run-length packet") +
                   " reaching past the end of a row, the first at byte " +
                   to_string(*crossings.firstOffset) + " in stored row " +
                   to_string(*crossings.firstRow) +
                   ": TGA 2.0 forbids it; tgatool reads on into the next row, some readers "
                   "refuse the file",
               crossings.firstOffset, crossings.firstRow);
}

void checkIndices(const TgaHeader& header, const PixelPass& pass, TgaCheckReport& report) {
    // The census notes firstRow with the first pixel it counts, so past the zero test below the
    // row has a value.
    const PixelCount& outside = pass.census.IndicesOutsideMap();
    if (outside.pixels == 0) return;
    // An empty map needs its own words: first index 0 and length 0 would make the last entry 0 -
    // 1, which wraps to 4294967295. With first index 16 and 240 entries the text says 16 to 255.
    const std::string entries =
        header.ColorMapLength == 0
            ? "the colour map, which has no entries"
            : "the colour map's entries " + to_string(header.FirstEntryIndex) + " to " +
                  to_string(uint32_t{header.FirstEntryIndex} + header.ColorMapLength - 1);
    report.Add(TgaSeverity::Warning, "index-outside-map",
               Counted(outside.pixels, "pixel") + ", the first in stored row " +
                   to_string(*outside.firstRow) + ", with indices outside " + entries +
                   ": tgatool shows them black, other readers refuse the file or show "
                   "another colour",
               std::nullopt, outside.firstRow);
}

}  // namespace

bool CheckTgaPixelDataStart(const TgaFileFacts& facts, TgaCheckReport& report) {
    const uint64_t start = TgaPixelDataOffset(facts.header);
    // A file that ends exactly where the pixel data would start passes here; the missing pixels
    // are left to the pass and checkEnd.
    if (facts.fileSize >= start) return true;
    // The colour map follows the image ID. With an ID of 10 bytes it starts at byte 28, so a file
    // of 20 bytes ends inside the ID and one of 28 or more inside the map.
    const uint64_t mapStart = TGA_HEADER_BYTES + uint64_t{facts.header.IdLength};
    report.Add(TgaSeverity::Error, "data-truncated",
               "the file ends at byte " + to_string(facts.fileSize) + ", inside its " +
                   (facts.fileSize < mapStart ? "image ID" : "colour map") +
                   ", before the pixel data at byte " + to_string(start),
               facts.fileSize);
    return false;
}

void CheckTgaPixelData(const TgaDescription& description, const PixelPass& pass,
                       TgaCheckReport& report) {
    checkEnd(description, pass, report);
    checkPackets(pass, report);
    checkIndices(description.facts.header, pass, report);
}

}  // namespace tgahost
