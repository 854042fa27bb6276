#include "python/native/reading.h"

#include <utility>

#include "host/check/tga_check.h"
#include "host/files/foreign_formats.h"
#include "host/report/check_json.h"
#include "host/report/info_json.h"
#include "host/tga/tga_description.h"
#include "python/native/shared_module.h"
#include "python/native/tga_failure.h"

using namespace tgahost;

namespace tgapy {

namespace {

// A PNG, JPEG or other file that is plainly not TGA is refused by name, as
// tgatool refuses it.
void refuseForeign(SourceFiles& source) {
    const std::string foreign = NotTgaWords(ForeignFormatOfFile(source.Host(), source.Name()));
    if (!foreign.empty()) throw TgaFailure(RESULT_BAD_FORMAT, source.Name() + ": " + foreign);
}

}  // namespace

DescribedFile DescribeFile(SourceFiles& source, TgaAlphaChoice alpha) {
    refuseForeign(source);
    TgaDescription description;
    const HostStatus described =
        DescribeTga(SharedModule(), source.Host(), source.Name(), description, alpha);
    if (!described.Ok()) FailWithCode(source.Name(), described);
    return DescribedFile{InfoJson(source.Name(), description), DecodeObstacleOf(description).Ok(),
                         description.alpha != TgaAlpha::None};
}

LoadedPicture LoadPicture(SourceFiles& source, const TgaLoadOptions& options) {
    refuseForeign(source);
    LoadedPicture picture;
    TgaLoadOutcome outcome =
        LoadTga(SharedModule(), source.Host(), source.Name(), picture.image, options);
    if (!outcome.status.Ok()) FailWithCode(source.Name(), outcome.status);
    for (const std::string& warning : outcome.warnings) {
        picture.warnings.push_back(source.Name() + ": " + warning);
    }
    picture.facts = std::move(outcome.facts);
    return picture;
}

std::string CheckFileJson(SourceFiles& source) {
    return CheckJson(source.Name(), CheckTga(SharedModule(), source.Host(), source.Name()));
}

}  // namespace tgapy
