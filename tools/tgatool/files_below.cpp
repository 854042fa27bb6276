/*
 * Turns names from the command line into a flat list of files. A name that is no folder passes
 * through untouched, and a folder is walked recursively and filtered by extension. The list
 * follows the order of the names, with sorting only inside each folder. A failed walk adds none of
 * its own files, but what earlier names gave stays in the list.
 */
#include "tools/tgatool/files_below.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

using namespace tgahost;

namespace fs = std::filesystem;

namespace tgatool {

namespace {

// Only the file's extension is lowered, so the entries of extensions must already be lower case:
// "X.TGA" matches ".tga" but would not match ".TGA". A file named just ".tga" has no extension for
// std::filesystem and is not found.
bool hasExtension(const fs::path& path, const std::vector<std::string>& extensions) {
    std::string extension = path.extension().u8string();
    // The parameter is unsigned char because std::tolower is undefined for negative values, which
    // bytes above 127 can be as plain char.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return std::find(extensions.begin(), extensions.end(), extension) != extensions.end();
}

HostStatus walk(const std::string& folder, const std::vector<std::string>& extensions,
                std::vector<FoundFile>& files) {
    const fs::path root = fs::u8path(folder);
    std::vector<FoundFile> found;
    std::error_code error;
    // The error_code forms are used so that an unreadable folder ends the loop with error set
    // instead of throwing.
    for (fs::recursive_directory_iterator it(root, error), end; !error && it != end;
         it.increment(error)) {
        // An entry whose type cannot be read is passed over: the increment sets error afresh, so
        // only a failure of the walk itself is reported.
        if (!it->is_regular_file(error) || !hasExtension(it->path(), extensions)) continue;
        // The folder part is worked out from the path text alone, which is enough because the
        // iterator's paths begin with root.
        found.push_back(
            {it->path().u8string(), it->path().lexically_relative(root).parent_path().u8string()});
    }
    if (error) return {RESULT_OPEN_FAILED, folder + ": cannot be walked: " + error.message()};
    // Directory order is unspecified, so sorting is what makes the order repeatable.
    std::sort(found.begin(), found.end(),
              [](const FoundFile& a, const FoundFile& b) { return a.path < b.path; });
    files.insert(files.end(), found.begin(), found.end());
    return {};
}

}  // namespace

HostStatus FilesBelow(const std::vector<std::string>& names,
                      const std::vector<std::string>& extensions, std::vector<FoundFile>& files) {
    for (const std::string& name : names) {
        std::error_code ignored;
        // A name that does not exist also counts as no folder and is passed on, so the failure
        // shows up when the file is opened.
        if (!fs::is_directory(fs::u8path(name), ignored)) {
            files.push_back({name, ""});
            continue;
        }
        const HostStatus walked = walk(name, extensions, files);
        if (!walked.Ok()) return walked;
    }
    return {};
}

}  // namespace tgatool
