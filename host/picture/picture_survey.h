// What a saver needs to know of a picture's colours before it picks a
// depth, learnt in one pass over its rows.
#ifndef TGAHOST_PICTURE_SURVEY_H
#define TGAHOST_PICTURE_SURVEY_H

#include "host/picture/picture_rows.h"

namespace tgahost {

struct PictureSurvey {
    bool translucent = false;  // some alpha is below 255 (RGBA rows only)
    bool grey = true;          // every pixel has red, green and blue alike
};

// Surveys RGBA (4-byte) or RGB (3-byte) rows; the pass stops as soon as
// the picture is known to be translucent colour.
PictureSurvey SurveyPicture(const ConstPictureRows& rows);

}  // namespace tgahost

#endif  // TGAHOST_PICTURE_SURVEY_H
