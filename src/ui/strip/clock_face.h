// One analogue face: a persistent picture that keeps what is drawn on it until cleared.
// The dial is the background that clearing keeps; hands are solid lines; the second hand is
// drawn by inverting pixels, so drawing it again at the same place erases it.
#pragma once
#include "platform/event_controls.h"
#include "ui/strip/hand_pixels.h"
#include "ui/strip/screen_hands.h"

#include <QHash>
#include <QImage>
#include <memory>
#include <optional>
#include <vector>

namespace tiku {

class ClockFace : public EventLabel {
    Q_OBJECT
public:
    ClockFace(QWidget* parent, const QString& name);

    void setDial(const QImage& dial);
    // The program's own dial, drawn for the screen the face is on and drawn again, with the
    // hands, when the face moves to a screen of another device pixel ratio.
    void useDrawnDial();
    const QImage& dial() const { return dial_; }
    void setBackground(const QColor& colour); // wipes the hands, as a new background does
    QColor background() const { return background_; }
    // Faces of one size find their hands' pixels once between them (the strip's seven do).
    void shareHandPixels(std::shared_ptr<HandPixels> pixels) { handPixels_ = std::move(pixels); }

    // Hands gone, dial kept; only where the hands were is the face repainted.
    void clear();
    void drawHand(QPoint unitEnd); // solid black, 2 pixels wide
    // Moves the second hand: the old one is inverted away, the new one inverted in. Where the
    // X server can invert the same pixels in the window itself it does (ScreenHands), and the
    // pixels leave with ScreenHands::SendAll; elsewhere the face repaints.
    void setSecond(std::optional<QPoint> unitEnd);
    std::optional<QPoint> secondHand() const { return second_; }

    // One pixel per device pixel of the screen; its device pixel ratio says how many.
    const QImage& image() const { return image_; }
    // The 32 x 32 unit grid (centre (0, 0), y upwards) in the face's logical pixels.
    QPointF toPixel(QPoint unit) const;

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void moveEvent(QMoveEvent*) override;

private:
    // Inverts the hand's pixels in the picture; with `inverted`, also lists them (device pixels).
    void invertLine(QPoint unitEnd, std::vector<QPoint>* inverted = nullptr);
    // The pixels of a one-pixel line from the centre to `unitEnd` (device pixels, inside the
    // picture), worked out once per picture size: the same sixty come round every minute.
    const std::vector<QPoint>& linePixels(QPoint unitEnd);
    QRect lineBounds(QPoint unitEnd) const;
    // The dial on the background afresh (a new dial, colour, size or screen): hands gone, the
    // whole face repainted.
    void rebuild();
    void followScreen();

    QImage dial_;
    QColor background_;
    QImage base_; // the dial on the background, as clearing leaves the picture
    QImage image_;
    std::optional<QPoint> second_;
    std::vector<QPoint> hands_; // drawn since the last clear, to draw again for a new screen
    QHash<int, std::vector<QPoint>> linePixels_; // by unit end, for the picture's present size
    std::shared_ptr<HandPixels> handPixels_ = std::make_shared<HandPixels>();
    bool drawnDial_ = false;
    ScreenHands screenHands_{this};
};

} // namespace tiku
