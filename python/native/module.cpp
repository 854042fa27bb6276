// tgafilter._native: the reference host's reading and writing for Python.
// Every call that loads or saves runs with the GIL released, so threads
// reading or writing different files run in parallel.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <tgafilter/tga_format.h>

#include "host/tga/tga_alpha.h"
#include "host/tga/tga_origin.h"
#include "python/native/file_conversions.h"
#include "python/native/reading.h"
#include "python/native/tga_failure.h"
#include "python/native/writing.h"

using namespace tgahost;

namespace tgapy {

namespace py = pybind11;

namespace {

using RgbaArray = py::array_t<uint8_t, py::array::c_style | py::array::forcecast>;

// The bytes of data, read without the GIL: a bytes object cannot change, and
// the caller's reference keeps it alive for the call.
std::optional<ByteView> viewOf(const std::optional<py::bytes>& data) {
    if (!data) return std::nullopt;
    char* start = nullptr;
    Py_ssize_t size = 0;
    PyBytes_AsStringAndSize(data->ptr(), &start, &size);
    return ByteView{reinterpret_cast<const uint8_t*>(start), static_cast<std::size_t>(size)};
}

// The picture as an (H, W, 4) array that owns it: no copy of the pixels.
py::array arrayOf(RgbaImage&& image) {
    auto* owned = new RgbaImage(std::move(image));
    const py::capsule owner(owned, [](void* held) { delete static_cast<RgbaImage*>(held); });
    return py::array_t<uint8_t>(
        {py::ssize_t{owned->height}, py::ssize_t{owned->width}, py::ssize_t{kRgbaBytes}},
        owned->pixels.data(), owner);
}

RgbaImage imageOf(const RgbaArray& array) {
    if (array.ndim() != 3 || array.shape(2) != static_cast<py::ssize_t>(kRgbaBytes)) {
        throw std::invalid_argument("the picture must be an (H, W, 4) array");
    }
    if (array.shape(0) > INT32_MAX || array.shape(1) > INT32_MAX) {
        throw std::invalid_argument("the picture is too large");
    }
    RgbaImage image;
    const auto height = static_cast<int32_t>(array.shape(0));
    const auto width = static_cast<int32_t>(array.shape(1));
    if (!ResizeRgbaImageUnset(image, width, height, UINT64_MAX)) {
        throw std::bad_alloc();
    }
    // An empty picture, which the saver refuses, has no bytes to copy.
    if (!image.pixels.empty()) std::memcpy(image.pixels.data(), array.data(), image.pixels.size());
    return image;
}

// write() has held name to ORIGINS, which are the host's names.
TgaOrigin originNamed(const std::string& name) {
    TgaOrigin origin;
    if (!ParseTgaOrigin(name, origin)) {
        throw std::invalid_argument("origin: " + name + " is not one of ORIGINS");
    }
    return origin;
}

// read() and the Pillow plugin have held name to ALPHA_CHOICES, which are
// the host's names.
TgaAlphaChoice alphaChoiceNamed(const std::string& name) {
    TgaAlphaChoice choice;
    if (!ParseTgaAlphaChoice(name, choice)) {
        throw std::invalid_argument("alpha: " + name + " is not one of ALPHA_CHOICES");
    }
    return choice;
}

// (json, decodable, alpha): see DescribedFile.
py::tuple describe(const std::string& name, const std::optional<py::bytes>& data,
                   const std::string& alpha) {
    const TgaAlphaChoice choice = alphaChoiceNamed(alpha);
    const std::optional<ByteView> bytes = viewOf(data);
    DescribedFile described;
    {
        const py::gil_scoped_release released;
        SourceFiles source(name, bytes);
        described = DescribeFile(source, choice);
    }
    return py::make_tuple(described.json, described.decodable, described.alpha);
}

// tgatool check --json's object, as text.
std::string check(const std::string& name, const std::optional<py::bytes>& data) {
    const std::optional<ByteView> bytes = viewOf(data);
    const py::gil_scoped_release released;
    SourceFiles source(name, bytes);
    return CheckFileJson(source);
}

py::tuple load(const std::string& name, const std::optional<py::bytes>& data, int32_t firstRow,
               int32_t rowCount, const std::string& alpha) {
    TgaLoadOptions options;
    options.alpha = alphaChoiceNamed(alpha);
    options.firstRow = firstRow;
    options.rowCount = rowCount;
    const std::optional<ByteView> bytes = viewOf(data);
    LoadedPicture picture;
    {
        const py::gil_scoped_release released;
        SourceFiles source(name, bytes);
        picture = LoadPicture(source, options);
    }
    return py::make_tuple(arrayOf(std::move(picture.image)), picture.warnings);
}

// Saves to path when given, else into bytes; returns (bytes or None, warning).
py::tuple save(const RgbaArray& array, const std::string& name, bool toFile, int32_t bitsPerPixel,
               bool runLength, const std::string& origin, const py::bytes& imageId, bool tga1) {
    TgaSaveOptions options = EncodeOptions(bitsPerPixel, runLength, originNamed(origin), tga1);
    const std::string_view id = imageId;
    options.imageId.assign(id.begin(), id.end());
    std::vector<uint8_t> bytes;
    std::string warning;
    {
        const py::gil_scoped_release released;
        const RgbaImage image = imageOf(array);
        warning = toFile ? SavePictureFile(image, name, options)
                         : SavePictureBytes(image, name, options, bytes);
    }
    py::object written = py::none();
    if (!toFile) written = py::bytes(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return py::make_tuple(written, warning);
}

// A conversion of one file to another, run with the GIL released.
template <auto convert>
std::vector<std::string> withoutGil(const std::string& input, const std::string& output) {
    const py::gil_scoped_release released;
    return convert(input, output);
}

}  // namespace

}  // namespace tgapy

using namespace tgapy;

PYBIND11_MODULE(_native, module) {
    module.doc() = "The reference host's reading and writing of TGA files through the module.";
    RegisterTgaFailure();
    module.attr("ALL_ROWS") = kAllRows;
    module.attr("ORIGINS") = py::tuple(py::cast(TgaOriginNames()));
    module.attr("ALPHA_CHOICES") = py::tuple(py::cast(TgaAlphaChoiceNames()));
    // The format's rules the Pillow plugin needs before a file is read, from
    // the shared TGA header rather than copied into Python.
    module.attr("HEADER_BYTES") = TGA_HEADER_BYTES;
    module.def(
        "plausible_start",
        [](uint8_t colorMapType, uint8_t imageType) {
            TgaHeader header{};
            header.ColorMapType = colorMapType;
            header.ImageType = imageType;
            const TgaHeaderFault fault = TgaFindHeaderFault(&header);
            return fault != TGA_FAULT_COLOR_MAP_TYPE && fault != TGA_FAULT_IMAGE_TYPE;
        },
        py::arg("color_map_type"), py::arg("image_type"),
        "Whether a file may be TGA by its colour-map type and image type alone.");
    module.def(
        "is_run_length_type", [](uint8_t imageType) { return TgaIsRunLengthType(imageType) != 0; },
        py::arg("image_type"));
    module.def(
        "is_top_first",
        [](uint8_t descriptor) { return TgaViewIsTopFirst(TgaViewOfDescriptor(descriptor)) != 0; },
        py::arg("image_descriptor"), "Whether the first stored row is the picture's top row.");
    module.def("describe", &describe, py::arg("name"), py::arg("data"), py::arg("alpha") = "auto",
               "(json, decodable, alpha) of a file, or of bytes held under name.");
    module.def("check", &check, py::arg("name"), py::arg("data"),
               "tgatool check --json's object of a file, or of bytes held under name.");
    module.def("load", &load, py::arg("name"), py::arg("data"), py::arg("first_row"),
               py::arg("row_count"), py::arg("alpha"),
               "(picture, warnings) of a file, or of bytes held under name.");
    module.def("save", &save, py::arg("rgba"), py::arg("name"), py::arg("to_file"),
               py::arg("depth"), py::arg("rle"), py::arg("origin"), py::arg("image_id"),
               py::arg("tga1"),
               "Saves an (H, W, 4) picture to the file name, or into bytes: (bytes, warning).");
    module.def("decode_to_png", &withoutGil<DecodeToPng>, py::arg("input"), py::arg("output"),
               "tgatool decode's conversion of one file: its warning lines.");
    module.def("encode_to_tga", &withoutGil<EncodeToTga>, py::arg("input"), py::arg("output"),
               "tgatool encode's conversion of one file: its warning lines.");
}
