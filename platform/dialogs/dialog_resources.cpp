// Dialogs by template id, through the module's resource lookup.

#include "platform/dialogs/dialogs.h"

namespace platform {

// The lookup result is passed on unchecked, because a null template already makes the creation
// return null.
WindowHandle CreateDialogFromResource(Instance instance, uint32_t templateId, WindowHandle owner,
                                      DialogProcedure procedure, LParam param) {
    return CreateDialogFromTemplate(instance, FindDialogTemplate(instance, templateId), owner,
                                    procedure, param);
}

// A null template from the lookup ends in -1 before the owner is disabled, so a missing resource
// leaves the owner usable.
LResult RunModalFromResource(Instance instance, uint32_t templateId, WindowHandle owner,
                             DialogProcedure procedure, LParam param) {
    return RunModalFromTemplate(instance, FindDialogTemplate(instance, templateId), owner,
                                procedure, param);
}

} // namespace platform
