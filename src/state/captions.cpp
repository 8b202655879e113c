#include "state/captions.h"
#include "clockwin/tikufrm.h"
#include "platform/event_controls.h"
#include "state/Module1.h"
#include "state/forms.h"

namespace tiku {

void PushCaptions() {
    tikufrm* strip = Loaded<tikufrm>();
    if (!strip) return;
    strip->CCap->setText(CaptionC);
    strip->DCap->setText(CaptionD);
    strip->ECap->setText(CaptionE);
    strip->FCap->setText(CaptionF);
    strip->GCap->setText(CaptionG);
}

} // namespace tiku
