// Dialogs by template id, through the module's resource lookup.

#include "platform/dialogs/dialogs.h"

namespace platform {

Hwnd CreateDialogParam(Instance instance, uint32_t templateId, Hwnd owner,
                       DialogProcedure procedure, LParam param) {
    return CreateDialogIndirectParam(instance, FindDialogTemplate(instance, templateId), owner,
                                     procedure, param);
}

LResult DialogBoxParam(Instance instance, uint32_t templateId, Hwnd owner,
                       DialogProcedure procedure, LParam param) {
    return DialogBoxIndirectParam(instance, FindDialogTemplate(instance, templateId), owner,
                                  procedure, param);
}

} // namespace platform
