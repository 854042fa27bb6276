// The filter module the desktop plug-ins work with, loaded once for the
// process that loaded a plug-in.
#ifndef TGADESKTOP_DESKTOP_MODULE_H
#define TGADESKTOP_DESKTOP_MODULE_H

#include "host/module/filter_module.h"
#include "host/status/host_status.h"

namespace tgadesktop {

// The module, or null with why in status. A plug-in lies in its toolkit's
// folder, not beside the module: it loads the module by its library name
// (libtgafilter.so.1), which the system's loader looks up along the
// plug-in's own run path, the folder its build put the module in (the build
// tree's lib folder, or the install's library folder), where it also finds
// the imaging kernel it links.
const tgahost::FilterModule* DesktopModule(tgahost::HostStatus& status);

}  // namespace tgadesktop

#endif  // TGADESKTOP_DESKTOP_MODULE_H
