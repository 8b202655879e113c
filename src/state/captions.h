// PushCaptions: the five world clock captions of the clock window take CaptionC..CaptionG.
#pragma once

namespace tiku {

// Does nothing while the clock window is not loaded (it always is while the program runs).
void PushCaptions();

} // namespace tiku
