// tgafilter._native: the reference host's reading and writing for Python.
// Every call that reads or writes a file runs with the GIL released, so
// threads reading or writing different files run in parallel; pictures are
// decoded straight into the memory they are given in (a new array, the
// caller's, or another library's rows) and saved from the caller's array.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <tgafilter/tga_format.h>

#include "host/picture/grey_ramp.h"
#include "host/picture/picture_allocator.h"
#include "host/report/info_json.h"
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

using PictureBytes = std::vector<uint8_t, PictureAllocator<uint8_t>>;
using ByteArray = py::array_t<uint8_t, py::array::c_style | py::array::forcecast>;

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
TgaAlphaChoice alphaNamed(const std::string& name) {
    TgaAlphaChoice choice;
    if (!ParseTgaAlphaChoice(name, choice)) {
        throw std::invalid_argument("alpha: " + name + " is not one of ALPHA_CHOICES");
    }
    return choice;
}

const char* kindName(PictureKind kind) {
    switch (kind) {
        case PictureKind::Grey: return "grey";
        case PictureKind::ColourMapped: return "colour-mapped";
        case PictureKind::Colour: break;
    }
    return "colour";
}

// The picture's own channels: one for grey, three for opaque colour, four
// with alpha; "rgba": always four.
TgaPixelFormat formatFor(const DescribedFile& described, const std::string& channels) {
    if (channels == "rgba") return TgaPixelFormat::Rgba;
    if (channels != "auto") {
        throw std::invalid_argument("channels: " + channels + " is not one of auto, rgba");
    }
    if (described.description.alpha != TgaAlpha::None) return TgaPixelFormat::Rgba;
    return described.kind == PictureKind::Grey ? TgaPixelFormat::Single : TgaPixelFormat::Rgb;
}

DescribedFile describeWithoutGil(SourceFiles& source, TgaAlphaChoice alpha,
                                 bool followPackets = false) {
    DescribedFile described;
    {
        const py::gil_scoped_release released;
        described = DescribeFile(source, alpha, followPackets);
    }
    source.RaisePending();
    return described;
}

// The shape of a band of rows rows in format.
std::vector<py::ssize_t> shapeOf(int32_t rows, int32_t width, TgaPixelFormat format) {
    std::vector<py::ssize_t> shape = {rows, width};
    if (format != TgaPixelFormat::Single) {
        shape.push_back(static_cast<py::ssize_t>(TgaPixelFormatBytes(format)));
    }
    return shape;
}

std::string shapeWords(const std::vector<py::ssize_t>& shape) {
    std::string words = "(";
    for (std::size_t i = 0; i < shape.size(); ++i) {
        words += (i ? ", " : "") + std::to_string(shape[i]);
    }
    return words + ")";
}

// The caller's array, checked to take the picture as it is.
uint8_t* outputOf(py::array& out, const std::vector<py::ssize_t>& shape) {
    if (!out.dtype().is(py::dtype::of<uint8_t>())) {
        throw py::type_error("out: an array of uint8, not " +
                             py::str(out.dtype()).cast<std::string>());
    }
    const std::vector<py::ssize_t> given(out.shape(), out.shape() + out.ndim());
    if (given != shape) {
        throw std::invalid_argument("out: the picture needs " + shapeWords(shape) + ", not " +
                                    shapeWords(given));
    }
    if (!(out.flags() & py::array::c_style) || !out.writeable()) {
        throw std::invalid_argument("out: a writable, C-contiguous array");
    }
    return static_cast<uint8_t*>(out.mutable_data());
}

// Bytes the host allocated, as an array that owns them: no copy.
py::array arrayOwning(PictureBytes&& bytes, std::vector<py::ssize_t> shape) {
    auto* owned = new PictureBytes(std::move(bytes));
    const py::capsule owner(owned, [](void* held) { delete static_cast<PictureBytes*>(held); });
    return py::array_t<uint8_t>(shape, owned->data(), owner);
}

// (json, pictured, alpha, kind): tgatool info --json's object, whether the
// header describes a picture the host can show (what its data is may still
// keep a load), whether its picture has alpha and what its pixels are ("grey",
// "colour-mapped" or "colour"). With packets, a run-length file is read to
// the end of its packets, so that the object's "decodable" is known.
py::tuple describe(const std::string& name, const py::object& data, const std::string& alpha,
                   bool packets) {
    SourceFiles source(name, data);
    const DescribedFile described = describeWithoutGil(source, alphaNamed(alpha), packets);
    return py::make_tuple(InfoJson(name, described.description), described.pictured,
                          described.description.alpha != TgaAlpha::None, kindName(described.kind));
}

// tgatool check --json's object, as text.
std::string check(const std::string& name, const py::object& data) {
    SourceFiles source(name, data);
    std::string json;
    {
        const py::gil_scoped_release released;
        json = CheckFileJson(source);
    }
    source.RaisePending();
    return json;
}

// (picture, warnings, stored rows present, cut short): the band as an array
// of its own, or in out.
py::tuple load(const std::string& name, const py::object& data, int32_t firstRow, int32_t rowCount,
               const std::string& alpha, const std::string& channels, bool partial,
               std::optional<py::array> out) {
    SourceFiles source(name, data);
    const DescribedFile described = describeWithoutGil(source, alphaNamed(alpha));
    const TgaPixelFormat format = formatFor(described, channels);
    TgaLoadOptions options;
    options.firstRow = firstRow;
    options.rowCount = rowCount;
    options.alpha = alphaNamed(alpha);
    options.partial = partial;
    const HostStatus refusal = TgaLoadRefusal(described.description, options, format);
    if (!refusal.Ok()) FailWithCode(name, refusal);

    const int32_t width = described.description.width;
    const int32_t rows = rowCount == kAllRows ? described.description.height - firstRow : rowCount;
    const std::vector<py::ssize_t> shape = shapeOf(rows, width, format);
    const std::size_t rowBytes = static_cast<std::size_t>(width) * TgaPixelFormatBytes(format);
    PictureBytes owned;
    uint8_t* pixels = out ? outputOf(*out, shape) : nullptr;
    TgaLoadOutcome outcome;
    {
        const py::gil_scoped_release released;
        if (!out) {
            owned.resize(rowBytes * static_cast<std::size_t>(rows));
            pixels = owned.data();
        }
        const TgaLoadTarget target{
            PictureRows::Strided(pixels, width, rows, TgaPixelFormatBytes(format), rowBytes),
            format, !out};
        outcome = LoadDescribedFile(source, described, target, options);
    }
    source.RaisePending();
    py::array picture = out ? *out : arrayOwning(std::move(owned), shape);
    return py::make_tuple(picture, outcome.warnings, outcome.storedRowsPresent, outcome.cutShort);
}

// Loads into rows another library allocated: height rows of width pixels of
// format ("rgba" or "single"), at the addresses the table at rowTable holds.
// (warnings, stored rows present, cut short, palette): the palette as 768
// bytes R, G, B for indices, else None.
py::tuple loadRows(const std::string& name, const py::object& data, uintptr_t rowTable,
                   int32_t width, int32_t height, const std::string& format,
                   const std::string& alpha, bool partial) {
    SourceFiles source(name, data);
    const DescribedFile described = describeWithoutGil(source, alphaNamed(alpha));
    const TgaPixelFormat pixelFormat =
        format == "single" ? TgaPixelFormat::Single : TgaPixelFormat::Rgba;
    if (width != described.description.width || height != described.description.height ||
        !TgaPixelFormatFits(pixelFormat, described.description.layout)) {
        throw std::invalid_argument(name + ": the rows given do not fit the picture");
    }
    TgaLoadOptions options;
    options.alpha = alphaNamed(alpha);
    options.partial = partial;
    TgaLoadOutcome outcome;
    {
        const py::gil_scoped_release released;
        const TgaLoadTarget target{
            PictureRows::Listed(reinterpret_cast<uint8_t* const*>(rowTable), width, height,
                                TgaPixelFormatBytes(pixelFormat)),
            pixelFormat};
        outcome = LoadDescribedFile(source, described, target, options);
    }
    source.RaisePending();
    py::object palette = py::none();
    if (described.description.layout.kind == TgaPixelKind::Indexed) {
        std::string rgb;
        for (const PaletteEntry& entry : outcome.palette) {
            rgb += {static_cast<char>(entry.Red), static_cast<char>(entry.Green),
                    static_cast<char>(entry.Blue)};
        }
        palette = py::bytes(rgb);
    }
    return py::make_tuple(outcome.warnings, outcome.storedRowsPresent, outcome.cutShort, palette);
}

// The picture of a (H, W, 4) RGBA, (H, W, 3) RGB or (H, W) array of indices
// into palette (768 bytes R, G, B; the grey ramp when None).
struct SavedPicture {
    TgaSavePicture picture;
    PaletteEntry palette[PALETTE_CAPACITY]{};
};

void pictureOf(const ByteArray& array, const std::optional<py::bytes>& palette,
               SavedPicture& saved) {
    const bool indexed = array.ndim() == 2;
    if (!indexed && (array.ndim() != 3 || (array.shape(2) != 3 && array.shape(2) != 4))) {
        throw std::invalid_argument("the picture must be an (H, W), (H, W, 3) or (H, W, 4) array");
    }
    if (array.shape(0) > INT32_MAX || array.shape(1) > INT32_MAX) {
        throw std::invalid_argument("the picture is too large");
    }
    const auto height = static_cast<int32_t>(array.shape(0));
    const auto width = static_cast<int32_t>(array.shape(1));
    const std::size_t pixelBytes = indexed ? 1 : static_cast<std::size_t>(array.shape(2));
    saved.picture.rows = ConstPictureRows::Strided(array.data(), width, height, pixelBytes,
                                                   static_cast<std::size_t>(width) * pixelBytes);
    if (!indexed) return;
    saved.picture.palette = saved.palette;
    if (!palette) {
        FillGreyRamp(saved.palette);
        return;
    }
    const std::string_view rgb = *palette;
    for (std::size_t i = 0; i < PALETTE_CAPACITY && 3 * i + 2 < rgb.size(); ++i) {
        saved.palette[i] =
            PaletteEntry{static_cast<uint8_t>(rgb[3 * i + 2]), static_cast<uint8_t>(rgb[3 * i + 1]),
                         static_cast<uint8_t>(rgb[3 * i]), 0};
    }
}

// A bytes object of length bytes whose contents are still to be written.
py::bytes unwrittenBytes(std::size_t length) {
    PyObject* bytes = PyBytes_FromStringAndSize(nullptr, static_cast<py::ssize_t>(length));
    if (bytes == nullptr) throw py::error_already_set();
    return py::reinterpret_steal<py::bytes>(bytes);
}

// The file saved into a bytes object of its own: made as large as the file
// may be and cut to it, so that its bytes are written once.
py::bytes savedBytes(const TgaSavePicture& picture, const std::string& name,
                     const TgaSaveOptions& options, std::string& warning) {
    // The routines reach no further.
    const std::size_t capacity = std::min<std::size_t>(MostFileBytes(picture, options), INT32_MAX);
    py::bytes bytes = unwrittenBytes(capacity);
    auto* data = reinterpret_cast<uint8_t*>(PyBytes_AS_STRING(bytes.ptr()));
    std::size_t length = 0;
    {
        const py::gil_scoped_release released;
        warning = SavePictureInto(picture, name, options, data, capacity, length);
    }
    PyObject* cut = bytes.release().ptr();
    if (_PyBytes_Resize(&cut, static_cast<py::ssize_t>(length)) != 0) {
        throw py::error_already_set();
    }
    return py::reinterpret_steal<py::bytes>(cut);
}

// Saves to path when given, else into memory; returns (the bytes, or None;
// the warning).
py::tuple save(const ByteArray& array, const std::optional<py::bytes>& palette,
               const std::string& name, bool toFile, int32_t bitsPerPixel, bool runLength,
               const std::string& origin, const py::bytes& imageId, bool tga1, bool sync) {
    TgaSaveOptions options = EncodeOptions(bitsPerPixel, runLength, originNamed(origin), tga1);
    const std::string_view id = imageId;
    options.imageId.assign(id.begin(), id.end());
    options.durability = sync ? Durability::Synced : Durability::Unsynced;
    SavedPicture saved;
    pictureOf(array, palette, saved);
    std::string warning;
    if (!toFile) {
        const py::bytes written = savedBytes(saved.picture, name, options, warning);
        return py::make_tuple(written, warning);
    }
    {
        const py::gil_scoped_release released;
        warning = SavePictureFile(saved.picture, name, options);
    }
    return py::make_tuple(py::none(), warning);
}

// A conversion of one file to another, run with the GIL released:
// (the failure's line or None, the warning lines). A failure is an
// outcome, so that a batch goes on.
template <auto convert>
py::tuple convertWithoutGil(const std::string& input, const std::string& output) {
    std::vector<std::string> warnings;
    std::optional<std::string> failure;
    {
        const py::gil_scoped_release released;
        try {
            warnings = convert(input, output);
        } catch (const TgaFailure& failed) {
            failure = failed.what();
        }
    }
    return py::make_tuple(failure, warnings);
}

}  // namespace

}  // namespace tgapy

PYBIND11_MODULE(_native, module) {
    using namespace tgapy;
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
    module.def("describe", &describe, py::arg("name"), py::arg("data"), py::arg("alpha"),
               py::arg("packets"),
               "(json, pictured, alpha, kind) of a path (data None), a buffer or a file object.");
    module.def("check", &check, py::arg("name"), py::arg("data"),
               "tgatool check --json's object of a path (data None), a buffer or a file object.");
    module.def("load", &load, py::arg("name"), py::arg("data"), py::arg("first_row"),
               py::arg("row_count"), py::arg("alpha"), py::arg("channels"), py::arg("partial"),
               py::arg("out"), "(picture, warnings, stored rows present, cut short).");
    module.def("load_rows", &loadRows, py::arg("name"), py::arg("data"), py::arg("row_table"),
               py::arg("width"), py::arg("height"), py::arg("format"), py::arg("alpha"),
               py::arg("partial"),
               "Loads into rows at the addresses of a row table: (warnings, stored rows present, "
               "cut short, palette).");
    module.def("save", &save, py::arg("picture"), py::arg("palette"), py::arg("name"),
               py::arg("to_file"), py::arg("depth"), py::arg("rle"), py::arg("origin"),
               py::arg("image_id"), py::arg("tga1"), py::arg("sync"),
               "Saves a picture to the file name, or into memory: (bytes, warning).");
    module.def("decode_to_png", &convertWithoutGil<DecodeToPng>, py::arg("input"),
               py::arg("output"), "tgatool decode's conversion of one file: (failure, warnings).");
    module.def("encode_to_tga", &convertWithoutGil<EncodeToTga>, py::arg("input"),
               py::arg("output"), "tgatool encode's conversion of one file: (failure, warnings).");
}
