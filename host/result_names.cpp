/*
 * Words a result code for messages, keeping its number in brackets so that codes without a name of
 * their own can still be told apart.
 */
#include "host/result_names.h"

#include "filter/records.h"

namespace {

const char* nameOf(int32_t result) {
    switch (result) {
        case RESULT_SUCCESS: return "success";
        case RESULT_FAILURE: return "failure";
        case RESULT_NO_MEMORY: return "no memory";
        case RESULT_WRITE_FAILED: return "write failed";
        case RESULT_READ_FAILED: return "read failed";
        case RESULT_NO_FILE_NAME: return "no file name";
        case RESULT_BAD_FORMAT: return "bad format";
        case RESULT_OPEN_FAILED: return "open failed";
        case RESULT_BAD_PARAMETER: return "bad parameter";
        case RESULT_CREATE_FAILED: return "create failed";
        case RESULT_BAD_BITS_PER_PIXEL: return "bad bits per pixel";
        // Unlisted codes share this word, and only the number DescribeResult adds distinguishes
        // them: a code n reads "result (n)".
        default: return "result";
    }
}

}  // namespace

std::string DescribeResult(int32_t result) {
    return std::string(nameOf(result)) + " (" + std::to_string(result) + ")";
}
