#include "python/native/reading.h"

#include <utility>

#include "host/tga/tga_description.h"
#include "python/native/shared_module.h"
#include "python/native/tga_failure.h"
#include "tools/tgatool/info_json.h"

DescribedFile DescribeFile(SourceFiles& source) {
    TgaDescription description;
    const int32_t described =
        DescribeTga(SharedModule(), source.Host(), source.Name(), description);
    if (described != RESULT_SUCCESS) {
        // Once the file is open, fltInfo's result tells the failure, as in tgatool.
        const int32_t result = described == RESULT_OPEN_FAILED ? described : description.infoResult;
        FailWithCode(source.Name(), description.refusal, result);
    }
    return DescribedFile{InfoJson(source.Name(), description), description.showable,
                         description.alpha != TgaAlpha::None};
}

LoadedPicture LoadPicture(SourceFiles& source, const TgaLoadOptions& options) {
    LoadedPicture picture;
    TgaLoadOutcome outcome =
        LoadTga(SharedModule(), source.Host(), source.Name(), picture.image, options);
    if (outcome.result != RESULT_SUCCESS) {
        FailWithCode(source.Name(), outcome.message, outcome.result);
    }
    for (const std::string& warning : outcome.warnings) {
        picture.warnings.push_back(source.Name() + ": " + warning);
    }
    picture.facts = std::move(outcome.facts);
    return picture;
}
