/*
 * Folds the pixels row by row into two flags, each of which can change only once, so the pass can
 * end when neither can change any more.
 */
#include "host/picture/picture_survey.h"

namespace tgahost {

namespace {

constexpr uint8_t kOpaque = 255;

template <std::size_t PixelBytes>
void surveyRow(const uint8_t* row, int32_t width, PictureSurvey& survey) {
    for (int32_t x = 0; x < width; ++x, row += PixelBytes) {
        survey.grey = survey.grey && row[0] == row[1] && row[0] == row[2];
        if constexpr (PixelBytes == 4) survey.translucent = survey.translucent || row[3] != kOpaque;
    }
}

}  // namespace

PictureSurvey SurveyPicture(const ConstPictureRows& rows) {
    PictureSurvey survey;
    const bool rgba = rows.PixelBytes() == 4;
    // RGB rows carry no alpha, so the first row with colour ends their pass.
    for (int32_t y = 0; y < rows.Height() && (survey.grey || (rgba && !survey.translucent)); ++y) {
        if (rgba) {
            surveyRow<4>(rows.Row(y), rows.Width(), survey);
        } else {
            surveyRow<3>(rows.Row(y), rows.Width(), survey);
        }
    }
    return survey;
}

}  // namespace tgahost
