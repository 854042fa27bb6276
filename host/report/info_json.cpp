/*
 * Turns a described file, or the failure to read one, into a single line of JSON. InfoJson starts
 * with fltInfo's result, adds either its fields or its refusal, then the facts read from the file
 * itself, the alpha words and whether the host can decode the pixels. Keys come out in the order
 * they are first assigned, so moving a statement moves its key in the output. Parts the file
 * lacks, such as a footer or an extension area, have no key rather than a null.
 */
#include "host/report/info_json.h"

#include <nlohmann/json.hpp>
#include <vector>

#include "host/module/result_names.h"
#include "host/report/alpha_words.h"
#include "host/report/printable_text.h"
#include "host/report/tga_words.h"

namespace tgahost {

namespace {

// Keys in the order they are written, as a person reads them.
using Json = nlohmann::ordered_json;

// One line; a file name that is not UTF-8 gets U+FFFD where it is not.
std::string line(const Json& object) {
    // An indent of -1 keeps the object on one line, which the one-object-per-line output depends
    // on. The replace handler matters too: the library's default is to throw on bytes that are not
    // UTF-8.
    return object.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// A text of several lines, each printable, joined by real newlines.
std::string printableLines(const std::string& text) {
    // PrintableText sees one line at a time and the newlines are put back afterwards, so the line
    // breaks never pass through it.
    const std::vector<std::string> lines = TextLines(text);
    std::string joined;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        joined += (i == 0 ? "" : "\n") + PrintableText(lines[i]);
    }
    return joined;
}

Json headerJson(const TgaHeader& header) {
    return Json{{"idLength", header.IdLength},
                {"colorMapType", header.ColorMapType},
                {"imageType", header.ImageType},
                {"firstEntryIndex", header.FirstEntryIndex},
                {"colorMapLength", header.ColorMapLength},
                {"colorMapEntrySize", header.ColorMapEntrySize},
                {"xOrigin", header.XOrigin},
                {"yOrigin", header.YOrigin},
                {"width", header.Width},
                {"height", header.Height},
                {"pixelDepth", header.PixelDepth},
                {"imageDescriptor", header.ImageDescriptor}};
}

Json extensionJson(const TgaExtensionArea& area) {
    const TgaDateTime& stamp = area.stamp;
    // The library makes an object of a braced list only when each element is a pair starting with
    // a string, so the inner lists of numbers become arrays: a gamma of 22 over 10 is [22,10].
    // Numbers stay as stored, so version 2.10 is 210 and unset fields show their zeros.
    Json extension{
        {"size", area.size},
        {"authorName", PrintableText(area.authorName)},
        {"authorComment", printableLines(area.authorComment)},
        {"dateTime", {stamp.year, stamp.month, stamp.day, stamp.hour, stamp.minute, stamp.second}},
        {"jobName", PrintableText(area.jobName)},
        {"jobTime", {area.jobHours, area.jobMinutes, area.jobSeconds}},
        {"softwareId", PrintableText(area.softwareId)},
        {"softwareVersion", area.softwareVersion},
        {"softwareLetter", PrintableText(std::string(1, area.softwareLetter))},
        {"keyColor", area.keyColor},
        {"pixelAspect", {area.aspectNumerator, area.aspectDenominator}},
        {"gamma", {area.gammaNumerator, area.gammaDenominator}},
        {"colorCorrectionOffset", area.colorCorrectionOffset},
        {"postageStampOffset", area.postageStampOffset},
        {"scanLineOffset", area.scanLineOffset}};
    if (area.attributesType) {
        extension["attributesType"] = *area.attributesType;
        extension["attributesMeaning"] = AttributesTypeMeaning(*area.attributesType);
    }
    return extension;
}

void addFileInfo(Json& object, const FileInfo& info) {
    object["format"] = info.Format;
    object["width"] = info.Width;
    object["height"] = info.Height;
    object["bitsPerPixel"] = info.BitsPerPixel;
    object["viewPerspective"] = info.ViewPerspective;
    object["colorOrder"] = info.ColorOrder;
    object["imageSize"] = info.ImageSize;
    object["compression"] = PrintableText(info.Compression);
    object["flags"] = info.Flags;
}

}  // namespace

std::string InfoJson(const std::string& file, const TgaDescription& description) {
    const TgaFileFacts& facts = description.facts;
    Json object{{"file", file},
                {"result", description.infoResult},
                {"resultName", ResultConstantName(description.infoResult)}};
    // fltInfo's fields go straight into the top-level object, and only on success; after a refusal
    // a reader finds "refusal" in their place.
    if (description.infoResult == RESULT_SUCCESS) {
        addFileInfo(object, description.info);
    } else {
        object["refusal"] = description.refusal;
    }
    object["fileSize"] = facts.fileSize;
    object["header"] = headerJson(facts.header);
    object["imageId"] = PrintableText(facts.imageId);
    if (facts.footer) {
        object["footer"] = Json{{"extensionOffset", facts.footer->extensionOffset},
                                {"developerOffset", facts.footer->developerOffset}};
    }
    if (facts.extension) object["extension"] = extensionJson(*facts.extension);
    object["alpha"] = TgaAlphaWords(description);
    // Asked separately from fltInfo's result, since the host may decode a file that fltInfo
    // refuses: "refusal" and a true "decodable" can stand in the same object.
    const HostStatus obstacle = DecodeObstacleOf(description);
    object["decodable"] = obstacle.Ok();
    if (!obstacle.Ok()) object["why"] = obstacle.message;
    return line(object);
}

// Shares file, result and resultName with InfoJson's object; the "error" key is what tells the two
// apart.
std::string InfoJsonError(const std::string& file, const HostStatus& failure) {
    return line(Json{{"file", file},
                     {"result", failure.result},
                     {"resultName", ResultConstantName(failure.result)},
                     {"error", failure.message}});
}

}  // namespace tgahost
