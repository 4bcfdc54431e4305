/*
 * Ties each UI component type to a text name in the registry; scene files hold these names, so
 * changing a string here breaks the scenes that use it.
 */
#include "platform/ui/Register.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TouchOnly.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UISlider.h"
#include "platform/ui/UIText.h"

namespace platform {

void registerUiComponents(ComponentRegistry& r) {
    r.add<Canvas>("Canvas");
    r.add<RectTransform>("RectTransform");
    r.add<UIText>("UIText");
    r.add<UIImage>("UIImage");
    r.add<UIButton>("UIButton");
    r.add<UISlider>("UISlider");
    r.add<TouchOnly>("TouchOnly");
}

}  // namespace platform
