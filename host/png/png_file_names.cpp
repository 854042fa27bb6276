// Reading and writing PNG files by name, over the stream functions of
// whichever PNG implementation the build has.
#include <cerrno>

#include "host/files/replacement_file.h"
#include "host/files/system_errors.h"
#include "host/files/system_files.h"
#include "host/png/png_file.h"

namespace tgahost {

namespace {

// Both ReadPngFile overloads come here, and the type of picture selects the ReadPngStream
// overload. The stream is closed whether or not the read succeeded.
template <typename Picture>
HostStatus readFile(const std::string& path, Picture& picture, uint64_t maxPictureBytes,
                    PngNotes* notes) {
    std::FILE* stream = OpenNamedFile(path, "rb");
    if (stream == nullptr) {
        // ReadPngStream is not reached on this path, so the caller's earlier picture is emptied
        // here.
        picture = Picture{};
        return SystemFailure(RESULT_OPEN_FAILED, "cannot be opened", errno);
    }
    HostStatus read = ReadPngStream(stream, picture, maxPictureBytes, notes);
    std::fclose(stream);
    return read;
}

}  // namespace

HostStatus ReadPngFile(const std::string& path, RgbaImage& image, uint64_t maxPictureBytes,
                       PngNotes* notes) {
    return readFile(path, image, maxPictureBytes, notes);
}

HostStatus ReadPngFile(const std::string& path, PackedPicture& picture, uint64_t maxPictureBytes,
                       PngNotes* notes) {
    return readFile(path, picture, maxPictureBytes, notes);
}

HostStatus WritePngFile(const std::string& path, const RgbaImage& image,
                        const PngWriteOptions& options, PngNotesLeftOut* leftOut) {
    // Tested before file is constructed, so a picture without pixels returns with nothing opened.
    if (auto noPixels = NoPixelsFailure(image.width, image.height)) return *noPixels;
    ReplacementFile file(path, options.durability, options.existing);
    if (!file.Status().Ok()) return file.Status();
    std::FILE* stream = file.WritesDirectly() ? OpenNamedFile(file.Target(), "wb")
                                              : OpenDescriptorStream(file.Descriptor());
    if (stream == nullptr) return SystemFailure(RESULT_CREATE_FAILED, "cannot be opened", errno);
    HostStatus written = WritePngStream(stream, image, options, leftOut);
    // Closing flushes what stdio still buffers, so a full disk may show only here. A failure
    // already in written takes precedence over one from closing.
    if (std::fclose(stream) != 0 && written.Ok()) {
        return {RESULT_WRITE_FAILED, SystemErrorWords(errno), errno};
    }
    if (!written.Ok()) return written;
    // Comes after fclose so that the buffered bytes have left stdio before the commit; each
    // failure above returns without committing.
    return file.Commit();
}

}  // namespace tgahost
