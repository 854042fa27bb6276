#include "python/native/reading.h"

#include <tgafilter/tga_format.h>

#include "host/check/tga_check.h"
#include "host/files/foreign_formats.h"
#include "host/picture/rgba_image.h"
#include "host/report/check_json.h"
#include "host/tga/tga_grey_map.h"
#include "python/native/shared_module.h"
#include "python/native/tga_failure.h"

using namespace tgahost;

namespace tgapy {

namespace {

// A PNG, JPEG or other file that is plainly not TGA is refused by name, as
// tgatool refuses it.
void refuseForeign(SourceFiles& source) {
    if (const auto foreign = NotTgaFailure(ForeignFormatOfFile(source.Host(), source.Name()))) {
        FailWithCode(source.Name(), *foreign);
    }
}

// Colour-mapped through the grey ramp is grey: how grey pictures are
// written as 8-bit TGA, so that they read back as grey.
PictureKind kindOf(SourceFiles& source, const TgaDescription& description) {
    const TgaHeader& header = description.facts.header;
    if (header.ImageType == TGA_TYPE_GREY || header.ImageType == TGA_TYPE_GREY_RLE ||
        TgaMapIsGreyRamp(source.Host(), source.Name(), header)) {
        return PictureKind::Grey;
    }
    return TgaIsColorMappedType(header.ImageType) ? PictureKind::ColourMapped : PictureKind::Colour;
}

}  // namespace

DescribedFile DescribeFile(SourceFiles& source, TgaAlphaChoice alpha, bool followPackets) {
    refuseForeign(source);
    DescribedFile described;
    HostStatus status =
        DescribeTga(SharedModule(), source.Host(), source.Name(), described.description, alpha);
    // info's "decodable" only once the run-length data is known to be all there.
    if (status.Ok() && followPackets) {
        status = MeasureTgaPackets(source.Host(), source.Name(), described.description);
    }
    if (!status.Ok()) FailWithCode(source.Name(), status);
    const TgaDescription& facts = described.description;
    described.pictured = facts.infoResult == RESULT_SUCCESS && facts.showable &&
                         !NoPixelsFailure(facts.width, facts.height);
    described.kind = kindOf(source, described.description);
    return described;
}

TgaLoadOutcome LoadDescribedFile(SourceFiles& source, const DescribedFile& described,
                                 const TgaLoadTarget& target, const TgaLoadOptions& options) {
    TgaLoadOutcome outcome = LoadTgaInto(SharedModule(), source.Host(), source.Name(),
                                         described.description, target, options);
    if (!outcome.status.Ok()) FailWithCode(source.Name(), outcome.status);
    for (std::string& warning : outcome.warnings) warning = source.Name() + ": " + warning;
    return outcome;
}

std::string CheckFileJson(SourceFiles& source) {
    // SharedModule can still throw here: a filter module that does not load is no finding about
    // the file.
    return CheckJson(source.Name(), CheckTga(SharedModule(), source.Host(), source.Name()));
}

}  // namespace tgapy
