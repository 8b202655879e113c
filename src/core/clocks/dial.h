// The dial of every analogue face, drawn at any pixel size: the desktop faces draw it at the
// screen's device pixel ratio and the web page image series at the width asked for.
#pragma once
#include <QImage>
#include <QSize>

namespace tiku {

// The dial's design size in logical pixels; a face is exactly this size.
inline constexpr QSize kDialSize{61, 59};

// The dial drawn on size device pixels (its proportions follow size). At kDialSize it is the
// dial picture of the program's artwork, pixel for pixel.
QImage DrawDial(QSize size);

// The dial for a face of kDialSize on a screen with this device pixel ratio: drawn once per
// ratio and kept, with the ratio set on the picture.
QImage DialForScreen(qreal devicePixelRatio);

} // namespace tiku
