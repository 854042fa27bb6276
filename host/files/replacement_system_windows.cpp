#include <windows.h>
// The headers below build on windows.h.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cctype>
#include <cerrno>

#include "host/files/replacement_file.h"
#include "host/files/replacement_system.h"
#include "host/files/system_errors.h"
#include "host/files/utf16_text.h"

namespace tgahost {

namespace {

// The errno of the run-time's own mapping for the failures a replacement
// meets, so that both systems say them alike; the system's own words for
// any other.
std::string windowsErrorWords(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND: return SystemErrorWords(ENOENT);
        case ERROR_ACCESS_DENIED: return SystemErrorWords(EACCES);
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION: return "in use by another program";
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL: return SystemErrorWords(ENOSPC);
        case ERROR_WRITE_PROTECT: return SystemErrorWords(EROFS);
        default: break;
    }
    char text[256] = "";
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, error, 0, text, sizeof text, nullptr);
    std::string words(text, length);
    while (!words.empty() &&
           (words.back() == '.' || std::isspace(static_cast<unsigned char>(words.back())))) {
        words.pop_back();
    }
    if (words.empty()) return "system error " + std::to_string(error);
    words[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(words[0])));
    return words;
}

}  // namespace

ReplacementTarget FindReplacementTarget(const std::string& target) {
    std::wstring wide;
    const DWORD attributes =
        WideFromUtf8(target, wide) ? GetFileAttributesW(wide.c_str()) : INVALID_FILE_ATTRIBUTES;
    const auto refused = [&](const char* why, int error) {
        return ReplacementTarget{target, false, HostStatus{RESULT_CREATE_FAILED, why, error}, true};
    };
    if (attributes == INVALID_FILE_ATTRIBUTES) return {target, false, std::nullopt, false};
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return refused("is a folder", EISDIR);
    if (attributes & FILE_ATTRIBUTE_READONLY) return refused("is read-only", EACCES);
    return {target, false, std::nullopt, true};
}

CreatedFile CreateExclusively(const std::string& name, const std::string&) {
    CreatedFile made;
    std::wstring wide;
    if (!WideFromUtf8(name, wide)) {
        made.error = EINVAL;
        return made;
    }
    made.descriptor =
        _wopen(wide.c_str(), _O_RDWR | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (made.descriptor == -1) made.error = errno;
    return made;
}

HostStatus SettleFile(int descriptor, const std::string&, Durability durability) {
    if (durability == Durability::Synced && _commit(descriptor) != 0) {
        return SystemFailure(RESULT_WRITE_FAILED, "cannot be written to disk", errno);
    }
    return {};
}

bool NameStillHolds(const std::string&, const FileIdentity&) {
    return true;
}

// Another program replacing the same target at that moment holds it open
// for a few milliseconds, and the system refuses the move meanwhile; a
// read-only target was refused before anything was written. Without
// MOVEFILE_REPLACE_EXISTING the move fails on a name that is taken.
HostStatus MoveInto(const std::string& from, const std::string& to, Durability durability,
                    ExistingFile existing) {
    constexpr int kAttempts = 20;
    constexpr DWORD kPauseMilliseconds = 5;
    const DWORD flags = (existing == ExistingFile::Replaced ? MOVEFILE_REPLACE_EXISTING : 0) |
                        (durability == Durability::Synced ? MOVEFILE_WRITE_THROUGH : 0);
    std::wstring wideFrom, wideTo;
    if (!WideFromUtf8(from, wideFrom) || !WideFromUtf8(to, wideTo)) {
        return {RESULT_WRITE_FAILED, "cannot rename the finished file into place: not UTF-8"};
    }
    DWORD error = ERROR_SUCCESS;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (MoveFileExW(wideFrom.c_str(), wideTo.c_str(), flags) != 0) return {};
        error = GetLastError();
        if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) return KeptTargetFailure();
        if (error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION) break;
        Sleep(kPauseMilliseconds);
    }
    return {RESULT_WRITE_FAILED,
            "cannot rename the finished file into place: " + windowsErrorWords(error)};
}

// MOVEFILE_WRITE_THROUGH has made the new name durable already.
void SyncFolderOf(const std::string&) {}

}  // namespace tgahost
