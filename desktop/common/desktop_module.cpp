/*
 * Makes the module on the first call and answers later calls from that same object, whether it
 * loaded or not.
 */
#include "desktop/common/desktop_module.h"

#include <memory>

using namespace tgahost;

namespace tgadesktop {

const FilterModule* DesktopModule(HostStatus& status) {
    static const std::unique_ptr<FilterModule> module =
        std::make_unique<FilterModule>(TGADESKTOP_MODULE_NAME);
    status = module->Status();
    return module->Loaded() ? module.get() : nullptr;
}

}  // namespace tgadesktop
