/*
 * Carries a picture's notes to and from the PNG metadata of WIC frames by query path. For writing,
 * each note that is present becomes one or more PROPVARIANTs set in the order of its paths, and
 * the name of a note that cannot be set whole goes into the list returned. For reading, a path
 * counts only if its value has the exact type asked for, and the value is handed to a callback
 * before it is cleared. Both directions share the path constants, so a note is read from where it
 * was written.
 */
#include "host/png/png_notes_wic.h"

#include <propidl.h>
#include <wrl/client.h>

#include <functional>
#include <string>

namespace tgahost {

namespace {

using Microsoft::WRL::ComPtr;

// The query paths of WIC's PNG metadata handlers.
constexpr const wchar_t* kAuthor = L"/tEXt/{str=Author}";
constexpr const wchar_t* kComment = L"/tEXt/{str=Comment}";
constexpr const wchar_t* kSoftware = L"/tEXt/{str=Software}";
constexpr const wchar_t* kGamma = L"/gAMA/ImageGamma";
constexpr const wchar_t* kPerUnitX = L"/pHYs/PixelsPerUnitX";
constexpr const wchar_t* kPerUnitY = L"/pHYs/PixelsPerUnitY";
constexpr const wchar_t* kUnit = L"/pHYs/UnitSpecifier";
constexpr const wchar_t* kTimeFields[] = {L"/tIME/Year", L"/tIME/Month",  L"/tIME/Day",
                                          L"/tIME/Hour", L"/tIME/Minute", L"/tIME/Second"};
// Written as the unit byte for a density per metre; on reading, any other unit byte gives perMetre
// false.
constexpr uint8_t kPerMetre = 1;

// The variant borrows value's buffer: the string must outlive it, and it must not go to
// PropVariantClear, which would free memory the string owns.
PROPVARIANT text(const std::string& value) {
    PROPVARIANT variant;
    PropVariantInit(&variant);
    variant.vt = VT_LPSTR;
    variant.pszVal = const_cast<char*>(value.c_str());
    return variant;
}

// An unsigned number of type VT_UI1, VT_UI2 or VT_UI4.
PROPVARIANT number(VARTYPE type, uint32_t value) {
    PROPVARIANT variant;
    PropVariantInit(&variant);
    variant.vt = type;
    // Only the union member that matches the type is filled, since the reader of a PROPVARIANT
    // picks the member by vt.
    if (type == VT_UI1) variant.bVal = static_cast<uint8_t>(value);
    if (type == VT_UI2) variant.uiVal = static_cast<uint16_t>(value);
    if (type == VT_UI4) variant.ulVal = value;
    return variant;
}

// Sets every path of one note; false when the writer refuses any.
bool setAll(IWICMetadataQueryWriter* writer, const wchar_t* const* paths, const PROPVARIANT* values,
            std::size_t count) {
    // Stops at the first refusal. Paths set before it stay set, though the note as a whole is then
    // reported as left out.
    for (std::size_t i = 0; i < count; ++i) {
        if (FAILED(writer->SetMetadataByName(paths[i], &values[i]))) return false;
    }
    return true;
}

// Reads one path as the type expected; false when it is absent or of another type.
bool get(IWICMetadataQueryReader* reader, const wchar_t* path, VARTYPE type,
         const std::function<void(const PROPVARIANT&)>& take) {
    // Initialized first, so that the clear below is valid even when the query fails and leaves
    // nothing in it.
    PROPVARIANT value;
    PropVariantInit(&value);
    const bool found = SUCCEEDED(reader->GetMetadataByName(path, &value)) && value.vt == type;
    // take must copy what it wants to keep: the clear that follows frees a string the variant
    // holds.
    if (found) take(value);
    PropVariantClear(&value);
    return found;
}

}  // namespace

PngNotesLeftOut SetWicPngNotes(IWICBitmapFrameEncode* frame, const PngNotes& notes) {
    ComPtr<IWICMetadataQueryWriter> writer;
    const bool writes = SUCCEEDED(frame->GetMetadataQueryWriter(&writer));
    PngNotesLeftOut leftOut;
    // paths and values run in parallel, and the count comes from paths alone, so both lists need
    // the same length. The lists and the strings they point to live until the call ends, which is
    // as long as setAll uses them.
    const auto note = [&](const char* name, bool present,
                          std::initializer_list<const wchar_t*> paths,
                          std::initializer_list<PROPVARIANT> values) {
        if (!present) return;
        if (!writes || !setAll(writer.Get(), paths.begin(), values.begin(), paths.size())) {
            leftOut.push_back(name);
        }
    };
    note(kAuthorNote, !notes.author.empty(), {kAuthor}, {text(notes.author)});
    note(kCommentNote, !notes.comment.empty(), {kComment}, {text(notes.comment)});
    note(kSoftwareNote, !notes.software.empty(), {kSoftware}, {text(notes.software)});
    note(kGammaNote, notes.gamma.has_value(), {kGamma}, {number(VT_UI4, notes.gamma.value_or(0))});
    const PngPixelDensity pixels = notes.pixels.value_or(PngPixelDensity{});
    note(kPixelAspectNote, notes.pixels.has_value(), {kPerUnitX, kPerUnitY, kUnit},
         {number(VT_UI4, pixels.perUnitX), number(VT_UI4, pixels.perUnitY),
          number(VT_UI1, pixels.perMetre ? kPerMetre : 0)});
    const PngTime time = notes.time.value_or(PngTime{});
    note(kTimeNote, notes.time.has_value(),
         {kTimeFields[0], kTimeFields[1], kTimeFields[2], kTimeFields[3], kTimeFields[4],
          kTimeFields[5]},
         {number(VT_UI2, time.year), number(VT_UI1, time.month), number(VT_UI1, time.day),
          number(VT_UI1, time.hour), number(VT_UI1, time.minute), number(VT_UI1, time.second)});
    return leftOut;
}

PngNotes WicPngNotesOf(IWICBitmapFrameDecode* frame) {
    PngNotes notes;
    ComPtr<IWICMetadataQueryReader> reader;
    if (FAILED(frame->GetMetadataQueryReader(&reader))) return notes;
    IWICMetadataQueryReader* query = reader.Get();
    const auto textInto = [](std::string& into) {
        // Assigning from pszVal copies the characters into the note, so nothing points into the
        // variant once get clears it.
        return [&into](const PROPVARIANT& value) { into = value.pszVal; };
    };
    get(query, kAuthor, VT_LPSTR, textInto(notes.author));
    get(query, kComment, VT_LPSTR, textInto(notes.comment));
    get(query, kSoftware, VT_LPSTR, textInto(notes.software));
    get(query, kGamma, VT_UI4, [&](const PROPVARIANT& value) {
        // A gamma of 0 is taken as no gamma, as PngNotesOf does for libpng.
        if (value.ulVal != 0) notes.gamma = value.ulVal;
    });
    PngPixelDensity pixels;
    if (get(query, kPerUnitX, VT_UI4, [&](const PROPVARIANT& v) { pixels.perUnitX = v.ulVal; }) &&
        get(query, kPerUnitY, VT_UI4, [&](const PROPVARIANT& v) { pixels.perUnitY = v.ulVal; }) &&
        pixels.perUnitX != 0 && pixels.perUnitY != 0) {
        get(query, kUnit, VT_UI1,
            [&](const PROPVARIANT& v) { pixels.perMetre = v.bVal == kPerMetre; });
        // The density needs both counts, neither of them 0, but not the unit: without a readable
        // one perMetre keeps the value pixels began with.
        notes.pixels = pixels;
    }
    PngTime time;
    // In the order of kTimeFields from index 1 on: i = 0 is the month and i = 4 the second. The
    // year is read apart because it is two bytes wide.
    uint8_t* const bytes[] = {&time.month, &time.day, &time.hour, &time.minute, &time.second};
    bool whole =
        get(query, kTimeFields[0], VT_UI2, [&](const PROPVARIANT& v) { time.year = v.uiVal; });
    // The first field missing or of another type ends the loop, and the time is then dropped whole
    // rather than kept in part.
    for (std::size_t i = 0; i < 5 && whole; ++i) {
        whole = get(query, kTimeFields[i + 1], VT_UI1,
                    [&](const PROPVARIANT& v) { *bytes[i] = v.bVal; });
    }
    if (whole) notes.time = time;
    return notes;
}

}  // namespace tgahost
