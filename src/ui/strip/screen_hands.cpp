#include "ui/strip/screen_hands.h"

#include <QWidget>
#include <QWindow>

namespace tiku {

namespace {

bool ServerHandsAllowed() {
    // A switch for a display where the server's inverting misbehaves, and for comparing the two
    // paths: the toolkit path gives the same pixels, only at the cost of a paint a second.
    return qEnvironmentVariable("TIKU_X11_HANDS") != QLatin1String("0");
}

} // namespace

ScreenHands::ScreenHands(QWidget* face)
    : face_(face), enabled_(ServerHandsAllowed()), inverter_(face) {}

ScreenHands::~ScreenHands() = default;

std::vector<QPoint>* ScreenHands::beginSecond(const QImage& picture) {
    // The server inverts window pixels one for one, so only a picture of one pixel per window
    // pixel can be matched; the inverter checks the rest (X11, exposed, 24-bit colour).
    if (!enabled_ || picture.devicePixelRatio() != 1.0 || !inverter_.canInvert()) return nullptr;
    pictureSize_ = picture.size();
    inverted_.clear();
    return &inverted_;
}

void ScreenHands::carry() {
    inverter_.invert(changedPixels());
    // The window now shows what the toolkit's backing store does not have yet.
    windowAhead_ = true;
    watchExposes();
}

const std::vector<QPoint>& ScreenHands::changedPixels() {
    // The old and the new hand share pixels from the centre out, and may meet again further
    // along: a pixel inverted twice is unchanged, so it is left out.
    const int w = pictureSize_.width();
    parity_.resize(size_t(w) * size_t(pictureSize_.height()));
    for (const QPoint& p : inverted_)
        parity_[size_t(p.y() * w + p.x())] ^= 1;
    changed_.clear();
    for (const QPoint& p : inverted_) {
        quint8& odd = parity_[size_t(p.y() * w + p.x())];
        if (odd) changed_.push_back(p);
        odd = 0;
    }
    return changed_;
}

void ScreenHands::watchExposes() {
    // Whatever the backing store puts back on the screen without painting the face (an expose)
    // must find the face due for a paint from its picture. A new native window (new window
    // flags) gets a watch of its own.
    QWindow* window = face_->nativeParentWidget()->windowHandle();
    if (window == exposeWatched_) return;
    exposeWatch_ = std::make_unique<ScreenExposeWatch>(
        window, [this] { catchUp(); }, nullptr);
    exposeWatched_ = window;
}

void ScreenHands::catchUp() {
    inverter_.forget();
    if (!windowAhead_) return;
    windowAhead_ = false;
    face_->update();
}

void ScreenHands::SendAll() {
    FlushScreen();
}

} // namespace tiku
