// The typefaces that ship inside the program. Every window and every printout names one of
// these, so text looks the same whatever fonts the machine has, or when it has none at all.
#pragma once
#include <QFont>
#include <QString>

namespace tiku {

// Metric-compatible stand-ins for the faces the layouts were drawn with: sans for
// "MS Sans Serif", "Arial" and "Small Fonts", serif for "Times New Roman", mono for the
// fixed-pitch texts.
enum class Face { Sans, Serif, Mono };

QString FaceFamily(Face face);

// A font of one bundled face at an absolute point size.
QFont BundledFont(Face face, double points, bool bold = false, bool italic = false);

// Which of the bundled faces to register: all of them, or first those the program's first
// windows (the strip and the control panel) draw with and the others once those are shown.
enum class BundledFaces { All, FirstWindows, Others };

// Registers the faces from the program's resources, maps the Windows face names onto them and
// makes the sans face the application's default (all but Others). Returns false (and leaves the
// defaults alone) when a face cannot be registered. Needs a QGuiApplication.
bool RegisterBundledFonts(BundledFaces faces = BundledFaces::All);

} // namespace tiku
