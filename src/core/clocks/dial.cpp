// Draws the dial from its geometry: a supersampled rim, hard-edged hour marks, the word mark
// and the centre cross, each placed in the design's 61 x 59 grid and scaled to the picture.
#include "core/clocks/dial.h"

#include <QHash>
#include <QMutex>
#include <algorithm>
#include <cmath>

namespace tiku {
namespace {

constexpr double kCentreX = kDialSize.width() / 2.0, kCentreY = kDialSize.height() / 2.0;
constexpr double kRimOuter = 29.0, kRimInner = 27.0;
constexpr QRgb kRim = 0xFF8C8C8C, kFace = 0xFFFFFFFF, kMark = 0xFF000000;
constexpr QRgb kWord = 0xFF8F8F8F, kCross = 0xFF4A4A4A;
constexpr int kSamples = 8; // per axis, for the rim's smooth edges

// 3 x 5 bitmap letters of the word mark "TIKU".
const char* const kWordGlyphs[4][5] = {
    {"###", ".#.", ".#.", ".#.", ".#."},
    {"###", ".#.", ".#.", ".#.", "###"},
    {"#.#", "#.#", "##.", "#.#", "#.#"},
    {"#.#", "#.#", "#.#", "#.#", "###"},
};

int toByte(double v) {
    return int(std::clamp(std::nearbyint(v), 0.0, 255.0)); // halves to even, as the artwork
}

double segmentDistance(double px, double py, double ax, double ay, double bx, double by) {
    const double dx = bx - ax, dy = by - ay;
    const double t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

// The word mark's letters as strokes one unit wide, in each letter's 3 x 5 cell box: on a
// screen with more than one pixel a unit they are drawn from these, so the K's diagonals and
// the U's bowl come out smooth instead of as enlarged cells.
struct Stroke {
    double ax, ay, bx, by;
};
struct LetterStrokes {
    int count;
    Stroke strokes[3];
};
constexpr LetterStrokes kWordStrokes[4] = {
    {2, {{0.5, 0.5, 2.5, 0.5}, {1.5, 0.5, 1.5, 4.5}, {}}},
    {3, {{0.5, 0.5, 2.5, 0.5}, {1.5, 0.5, 1.5, 4.5}, {0.5, 4.5, 2.5, 4.5}}},
    {3, {{0.5, 0.5, 0.5, 4.5}, {0.9, 2.4, 2.5, 0.5}, {1.2, 2.2, 2.5, 4.5}}},
    {2, {{0.5, 0.5, 0.5, 3.5}, {2.5, 0.5, 2.5, 3.5}, {}}},
};
constexpr double kUBowlX = 1.5, kUBowlY = 3.5, kUBowlR = 1.0; // the U's lower half circle

// The rim and face of one pixel, whose corner is (x, y) in device pixels.
QRgb rimPixel(int x, int y, double sx, double sy) {
    // A pixel wholly inside one band needs no samples.
    const double cx = (x + 0.5) / sx - kCentreX, cy = (y + 0.5) / sy - kCentreY;
    const double d = std::hypot(cx, cy), half = 0.5 * std::hypot(1.0 / sx, 1.0 / sy) + 1e-9;
    if (d - half > kRimOuter) return 0;
    if (d + half < kRimInner) return kFace;
    if (d - half >= kRimInner && d + half <= kRimOuter) return kRim;
    double r = 0, g = 0, b = 0, a = 0;
    for (int j = 0; j < kSamples; ++j) {
        const double fy = (y + (j + 0.5) / kSamples) / sy - kCentreY;
        for (int i = 0; i < kSamples; ++i) {
            const double fx = (x + (i + 0.5) / kSamples) / sx - kCentreX;
            const double dist = std::hypot(fx, fy);
            if (dist > kRimOuter) continue;
            const QRgb c = dist >= kRimInner ? kRim : kFace;
            r += qRed(c);
            g += qGreen(c);
            b += qBlue(c);
            a += 1.0;
        }
    }
    if (a == 0) return 0;
    return qRgba(toByte(r / a), toByte(g / a), toByte(b / a),
                 toByte(255 * a / (kSamples * kSamples)));
}

// Blends the word mark drawn from its strokes over the dial: each device pixel takes the
// mark's colour by the share of its samples within half a unit of a stroke.
void drawWordStrokes(QImage& img, int wordLeft, int wordTop, double sx, double sy) {
    constexpr int kWordSamples = 4;
    for (int letter = 0; letter < 4; ++letter) {
        const double left = wordLeft + letter * 4, top = wordTop;
        auto inside = [&](double ux, double uy) {
            const double x = ux - left, y = uy - top;
            const LetterStrokes& strokes = kWordStrokes[letter];
            for (int k = 0; k < strokes.count; ++k) {
                const Stroke& s = strokes.strokes[k];
                if (segmentDistance(x, y, s.ax, s.ay, s.bx, s.by) <= 0.5) return true;
            }
            return letter == 3 && y >= kUBowlY &&
                   std::abs(std::hypot(x - kUBowlX, y - kUBowlY) - kUBowlR) <= 0.5;
        };
        const int px0 = int(std::floor((left - 0.5) * sx)), px1 = int(std::ceil((left + 3.5) * sx));
        const int py0 = int(std::floor((top - 0.5) * sy)), py1 = int(std::ceil((top + 5.5) * sy));
        for (int y = std::max(0, py0); y <= std::min(img.height() - 1, py1); ++y) {
            auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
            for (int x = std::max(0, px0); x <= std::min(img.width() - 1, px1); ++x) {
                int hits = 0;
                for (int j = 0; j < kWordSamples; ++j)
                    for (int i = 0; i < kWordSamples; ++i)
                        hits += inside((x + (i + 0.5) / kWordSamples) / sx,
                                       (y + (j + 0.5) / kWordSamples) / sy);
                if (hits == 0) continue;
                const double a = double(hits) / (kWordSamples * kWordSamples);
                const QRgb under = line[x];
                auto mix = [a](int mark, int face) { return toByte(mark * a + face * (1 - a)); };
                line[x] = qRgba(mix(qRed(kWord), qRed(under)), mix(qGreen(kWord), qGreen(under)),
                                mix(qBlue(kWord), qBlue(under)), qAlpha(under));
            }
        }
    }
}

QImage drawDial(QSize size, bool wordFromStrokes) {
    size = size.expandedTo(QSize(1, 1));
    const double sx = double(size.width()) / kDialSize.width();
    const double sy = double(size.height()) / kDialSize.height();
    QImage img(size, QImage::Format_ARGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = rimPixel(x, y, sx, sy);
    }
    // Design coordinates of a device pixel's centre.
    auto ux = [sx](int x) { return (x + 0.5) / sx; };
    auto uy = [sy](int y) { return (y + 0.5) / sy; };
    // Inks every device pixel whose centre falls in the design rectangle [x0, x1) x [y0, y1)
    // and passes inside().
    auto ink = [&](double x0, double y0, double x1, double y1, QRgb colour, auto inside) {
        const int px0 = std::max(0, int(std::floor(x0 * sx)));
        const int py0 = std::max(0, int(std::floor(y0 * sy)));
        const int px1 = std::min(size.width() - 1, int(std::ceil(x1 * sx)));
        const int py1 = std::min(size.height() - 1, int(std::ceil(y1 * sy)));
        for (int y = py0; y <= py1; ++y) {
            auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
            for (int x = px0; x <= px1; ++x)
                if (inside(ux(x), uy(y))) line[x] = colour;
        }
    };

    // Hour marks: the quarters are square-ended bars three units wide, the others thin strokes.
    for (int h = 0; h < 12; ++h) {
        const double angle = h * 30 * M_PI / 180.0;
        const double dx = std::sin(angle), dy = -std::cos(angle);
        const bool quarter = h % 3 == 0;
        const double r0 = quarter ? 20.0 : 22.5, r1 = 26.0, halfWidth = quarter ? 1.5 : 0.6;
        const double ax = kCentreX + dx * r0, ay = kCentreY + dy * r0;
        const double bx = kCentreX + dx * r1, by = kCentreY + dy * r1;
        const double pad = halfWidth + 1;
        ink(std::min(ax, bx) - pad, std::min(ay, by) - pad, std::max(ax, bx) + pad,
            std::max(ay, by) + pad, kMark, [&](double px, double py) {
                if (quarter) {
                    const double along = (px - kCentreX) * dx + (py - kCentreY) * dy;
                    const double across = std::abs((px - kCentreX) * -dy + (py - kCentreY) * dx);
                    return r0 <= along && along <= r1 && across <= halfWidth;
                }
                return segmentDistance(px, py, ax, ay, bx, by) <= halfWidth;
            });
    }

    // Unit cells of the design grid: the word mark and the centre cross.
    auto cell = [&](int cx, int cy, QRgb colour) {
        ink(cx, cy, cx + 1, cy + 1, colour, [cx, cy](double px, double py) {
            return std::floor(px) == cx && std::floor(py) == cy;
        });
    };
    const int centreX = int(kCentreX), centreY = int(kCentreY);
    const int wordLeft = centreX - (4 * 4 - 1) / 2, wordTop = 15;
    if (wordFromStrokes)
        drawWordStrokes(img, wordLeft, wordTop, sx, sy);
    else
        for (int letter = 0; letter < 4; ++letter)
            for (int gy = 0; gy < 5; ++gy)
                for (int gx = 0; gx < 3; ++gx)
                    if (kWordGlyphs[letter][gy][gx] == '#')
                        cell(wordLeft + letter * 4 + gx, wordTop + gy, kWord);
    for (int d = -2; d <= 2; ++d) {
        cell(centreX + d, centreY, kCross);
        cell(centreX, centreY + d, kCross);
    }
    return img;
}

} // namespace

QImage DrawDial(QSize size) {
    return drawDial(size, false);
}

QImage DialForScreen(qreal devicePixelRatio) {
    static QMutex mutex;
    static QHash<qreal, QImage> drawn;
    const QMutexLocker lock(&mutex);
    auto it = drawn.find(devicePixelRatio);
    if (it == drawn.end()) {
        const QSize device(qRound(kDialSize.width() * devicePixelRatio),
                           qRound(kDialSize.height() * devicePixelRatio));
        // Above one device pixel a unit the word mark's cells would show as blocks.
        QImage dial = drawDial(device, devicePixelRatio > 1.0);
        dial.setDevicePixelRatio(devicePixelRatio);
        it = drawn.insert(devicePixelRatio, dial);
    }
    return *it;
}

} // namespace tiku
