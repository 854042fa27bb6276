// How the tool meets the signals that stop it: on SIGINT, SIGTERM and SIGHUP
// it removes the temporary files it is writing and exits with 128 + the
// signal's number. SIGXFSZ is ignored, so that a write beyond the file size
// limit (ulimit -f) fails with EFBIG and takes the ordinary error path. On
// Windows, Ctrl+C, Ctrl+Break and closing the console remove them too.
#ifndef TGATOOL_SIGNALS_H
#define TGATOOL_SIGNALS_H

namespace tgatool {

void HandleStoppingSignals();

}  // namespace tgatool

#endif  // TGATOOL_SIGNALS_H
