// Feeds arbitrary bytes to the host's check of a TGA file, read through
// routines that may give short reads. Beyond the sanitizers' own checks, the
// check must close every file it opened, give back every kernel block, and
// give every finding a code and one line of words.
#include <fuzzer/FuzzedDataProvider.h>

#include <tgafilter/imgkernel_controls.h>

#include "fuzz/fuzz_module.h"
#include "host/check/tga_check.h"
#include "tests/support/memory_host.h"

using namespace tgahost;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    const uint32_t readLimit = input.ConsumeIntegralInRange<uint32_t>(0, 64);
    const FilterModule& module = FuzzedModule();
    MemoryHost host;
    host.PutFile("input.tga", input.ConsumeRemainingBytes<uint8_t>());
    host.LimitReads(readLimit);
    const uint32_t blocksBefore = ImgBlocksOutstanding();

    const TgaCheckReport report = CheckTga(module, *host.Context(), "input.tga");
    Require(host.OpenHandles() == 0);
    Require(ImgBlocksOutstanding() == blocksBefore);
    for (const TgaFinding& finding : report.findings) {
        Require(!finding.code.empty() && !finding.message.empty());
        Require(finding.message.find('\n') == std::string::npos);
    }
    return 0;
}
