// The X server carrying an analogue face's second hand: on X11 at scale 1 the server inverts the
// hand's pixels in the window itself, so a steady second costs the face no paint pass and sends
// no picture. This object decides whether that path is open and keeps its bookkeeping; the face
// keeps its picture and repaints through the toolkit whenever the path is closed.
#pragma once
#include "platform/screen_pixels.h"

#include <QImage>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <memory>
#include <vector>

class QWidget;
class QWindow;

namespace tiku {

class ScreenHands {
public:
    // `face` is the widget whose window the server draws in. TIKU_X11_HANDS=0 in the environment
    // at this moment closes the path for good.
    explicit ScreenHands(QWidget* face);
    ~ScreenHands();
    ScreenHands(const ScreenHands&) = delete;
    ScreenHands& operator=(const ScreenHands&) = delete;

    // Starts a second for `picture`, the face's own: the list to add each pixel the face inverts
    // in it (device pixels), or nullptr when the server cannot carry this second and the face
    // must repaint through the toolkit.
    std::vector<QPoint>* beginSecond(const QImage& picture);
    // Has the server invert, in the window, the pixels listed since beginSecond that changed.
    // The request waits for SendAll.
    void carry();
    // Repaints the face from its picture if the window shows seconds the toolkit's backing store
    // does not have: for whatever copies the backing store to the screen without painting the
    // face (a move, an expose). Where the face lies in its window is worked out afresh too.
    void catchUp();

    // Sends what the faces' carry left waiting; once after a pass over all the faces.
    static void SendAll();

private:
    const std::vector<QPoint>& changedPixels();
    void watchExposes();

    QWidget* face_;
    bool enabled_;
    ScreenInverter inverter_;
    QSize pictureSize_;
    // Kept between seconds, so that a steady second allocates nothing.
    std::vector<QPoint> inverted_, changed_;
    std::vector<quint8> parity_;
    bool windowAhead_ = false; // the window shows hands inverted after the face's last paint
    QPointer<QWindow> exposeWatched_;
    std::unique_ptr<ScreenExposeWatch> exposeWatch_;
};

} // namespace tiku
