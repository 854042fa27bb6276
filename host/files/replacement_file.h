// Writing a real file so that nothing half-written is ever seen under its
// name: the data goes to a fresh temporary file beside the target, which is
// renamed over the target only once it is complete. Until then an existing
// target stays exactly as it was; on any failure the temporary file goes.
#ifndef TGAHOST_REPLACEMENT_FILE_H
#define TGAHOST_REPLACEMENT_FILE_H

#include <string>

class ReplacementFile {
public:
    // Creates the temporary file, empty, under a name no other file has.
    explicit ReplacementFile(const std::string& target);
    // Removes the temporary file unless it was committed.
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    // False when no temporary file could be created; Error() says why.
    bool Created() const { return !temporaryPath_.empty(); }
    const std::string& Error() const { return error_; }
    // Where to write the data.
    const std::string& TemporaryPath() const { return temporaryPath_; }

    // Renames the temporary file over the target; false, with Error() set and
    // the temporary file left for the destructor, when that fails.
    bool Commit();

private:
    std::string target_;
    std::string temporaryPath_;
    std::string error_;
    bool committed_ = false;
};

#endif  // TGAHOST_REPLACEMENT_FILE_H
