// What flushing each output to disk before its rename costs a batch: tgatool
// decoding 200 small files as it does by default, against the same batch
// with --no-sync, runs taking turns. The ratio is the batch's speed with the
// syncs against without them; there is no target, it is the price of a file
// that survives a power loss.
#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "bench/pictures.h"
#include "bench/process_timing.h"
#include "bench/sections.h"
#include "host/files/host_files.h"
#include "host/tga/tga_saver.h"

using namespace tgahost;

namespace {

constexpr int32_t kSide = 256;
constexpr int kFiles = 200;
constexpr int kRuns = 3;

double median(std::vector<double> seconds) {
    std::sort(seconds.begin(), seconds.end());
    return seconds[seconds.size() / 2];
}

}  // namespace

void AddSyncLines(const Workload& workload, RatioTable& table) {
    const std::string inputs = workload.directory + "/sync-inputs";
    std::filesystem::create_directories(inputs);
    ThreadContext host = FileSystemContext();
    const RgbaImage picture = BandedPicture(kSide, kSide, false);
    std::vector<std::string> decodeSynced = {
        ProgramDirectory() + "/tgatool", "decode", "-j", "1", "-o", workload.directory + "/synced"};
    std::vector<std::string> decodeUnsynced = {
        ProgramDirectory() + "/tgatool", "decode", "--no-sync", "-j", "1", "-o",
        workload.directory + "/unsynced"};
    for (int file = 0; file < kFiles; ++file) {
        const std::string path = inputs + "/" + std::to_string(file) + ".tga";
        if (!SaveTga(Filter(), host, picture, path, TgaSaveOptions{}).status.Ok()) {
            std::abort();
        }
        decodeSynced.push_back(path);
        decodeUnsynced.push_back(path);
    }
    std::vector<double> synced, unsynced;
    for (int run = 0; run < kRuns; ++run) {
        synced.push_back(SecondsToRun(decodeSynced));
        unsynced.push_back(SecondsToRun(decodeUnsynced));
    }
    table.Add("6 tgatool vs Pillow",
              std::to_string(kFiles) + " x 256 x 256 TGA to PNG, synced vs --no-sync",
              Measure::Milliseconds, median(synced), median(unsynced), 0);
}
