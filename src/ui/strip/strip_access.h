// The clock strip as the other windows reach it: its window and the few things they read from
// it or ask of it, without its controls. The *Window calls load the strip as touching a window
// does; the others leave an unloaded strip alone, as noted.
#pragma once
#include <QString>

class QWidget;

namespace tiku {

// A request to the strip's one-second pass to draw faces afresh.
enum class FaceRedraw {
    None,
    AppliedClock, // one clock's settings were applied: clear that face and redraw its hands
    ClockRedrawn, // transient: that face has been redrawn (back to None in the same pass)
    AllFaces      // all faces were repainted: redraw all hands every second, and hold back the
                  // second hands until a full minute
};
// Asks the next pass for it (`clock` 'B'..'G' names the applied clock's face); nothing while
// the strip is not loaded.
void RequestStripFaceRedraw(FaceRedraw redraw, QChar clock = {});

QWidget* Strip();
QWidget* LoadedStrip(); // null while the strip is not loaded

// The caption under the local clock, or `whenNotLoaded` while the strip is not loaded.
QString StripLocalCaption(const QString& whenNotLoaded);
// Shows a new caption under the local clock; nothing while the strip is not loaded.
void ShowStripLocalCaption(const QString& caption);
// Redraws the calendar's date and the captions; nothing while the strip is not loaded.
void RefreshStripDate();
void RefreshStripCaptions();

} // namespace tiku
