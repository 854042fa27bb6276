// The files that -r finds in the folders named on the command line.
#ifndef TGATOOL_FILES_BELOW_H
#define TGATOOL_FILES_BELOW_H

#include <string>
#include <vector>

#include "host/status/host_status.h"

namespace tgatool {

struct FoundFile {
    std::string path;
    // The folders between the named folder and the file: "a/b" for
    // NAMED/a/b/x.tga; empty for a file named itself or lying in the named
    // folder.
    std::string folderBelow;
};

// Each of names in turn: a file as it is named, a folder as the files below
// it whose names end in one of extensions (".tga", in any case), sorted.
// Symbolic links to folders below are not followed, so that no folder is
// walked twice and no walk goes round in a loop. RESULT_OPEN_FAILED with why
// when a folder cannot be walked.
tgahost::HostStatus FilesBelow(const std::vector<std::string>& names,
                               const std::vector<std::string>& extensions,
                               std::vector<FoundFile>& files);

}  // namespace tgatool

#endif  // TGATOOL_FILES_BELOW_H
