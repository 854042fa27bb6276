// Which file each decode or encode reads and which it writes.
#ifndef TGATOOL_CONVERSION_PLAN_H
#define TGATOOL_CONVERSION_PLAN_H

#include <string>
#include <vector>

#include "tools/tgatool/options.h"

struct Conversion {
    std::string input;     // kStandardStream for standard input
    std::string output;    // kStandardStream for standard output
    unsigned threads = 1;  // threads the conversion may use on its own
};

// Pairs inputs with outputs: IN [OUT], where OUT defaults to IN with
// extension (standard output for standard input), or with -o every input to
// DIR/its stem + extension. False, with problem in plain words, when the
// arguments do not make such pairs or an output would overwrite an input or
// another output.
bool PlanConversions(const FileArguments& files, const std::string& extension,
                     std::vector<Conversion>& plan, std::string& problem);

#endif  // TGATOOL_CONVERSION_PLAN_H
