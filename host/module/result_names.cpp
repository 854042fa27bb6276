/*
 * Turns result codes into text through one table, which the describing and naming functions both
 * search by way of nameOf. A code outside the table falls back to a shared placeholder entry.
 */
#include "host/module/result_names.h"

#include <tgafilter/records.h>

namespace tgahost {

namespace {

struct ResultName {
    int32_t result;
    const char* constant;
    const char* words;
};

// The # operator takes the argument as written, so the constant's name and its value come from the
// same token and cannot drift apart.
#define RESULT_NAME(code, words) \
    { code, #code, words }
constexpr ResultName kResultNames[] = {
    RESULT_NAME(RESULT_SUCCESS, "success"),
    RESULT_NAME(RESULT_FAILURE, "failure"),
    RESULT_NAME(RESULT_NO_MEMORY, "no memory"),
    RESULT_NAME(RESULT_WRITE_FAILED, "write failed"),
    RESULT_NAME(RESULT_READ_FAILED, "read failed"),
    RESULT_NAME(RESULT_NO_FILE_NAME, "no file name"),
    RESULT_NAME(RESULT_BAD_FORMAT, "bad format"),
    RESULT_NAME(RESULT_OPEN_FAILED, "open failed"),
    RESULT_NAME(RESULT_BAD_PARAMETER, "bad parameter"),
    RESULT_NAME(RESULT_CREATE_FAILED, "create failed"),
    RESULT_NAME(RESULT_BAD_BITS_PER_PIXEL, "bad bits per pixel"),
};
#undef RESULT_NAME

constexpr ResultName kUnknownResult = {0, "RESULT_UNKNOWN", "result"};

// Returns a reference into static data, never a copy, which lets a caller recognise the
// placeholder by its address.
const ResultName& nameOf(int32_t result) {
    for (const ResultName& name : kResultNames) {
        if (name.result == result) return name;
    }
    return kUnknownResult;
}

}  // namespace

std::string DescribeResult(int32_t result) {
    const ResultName& name = nameOf(result);
    // The address is compared because the placeholder's result of 0 says nothing about the code
    // asked for.
    if (&name == &kUnknownResult) return std::string(name.words) + " " + std::to_string(result);
    return name.words;
}

std::string ResultConstantName(int32_t result) {
    return nameOf(result).constant;
}

std::string WithResultCode(const std::string& words, int32_t result) {
    return words + " (" + std::to_string(result) + " " + ResultConstantName(result) + ")";
}

std::string WithResultCode(const HostStatus& failure) {
    return WithResultCode(failure.message, failure.result);
}

}  // namespace tgahost
