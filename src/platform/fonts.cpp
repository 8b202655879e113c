// Registers the typefaces compiled into the program and makes them the ones every window uses.
#include "platform/fonts.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QResource>
#include <QStringList>
#include <iterator>

namespace tiku {
namespace {

// The files of the program's resources (":/fonts/..."), put there by the build from the
// system's Liberation fonts package: first those the first windows draw with (the strip and the
// control panel: sans and sans bold, the digital labels' mono bold, the calendar's serif bold),
// then the others.
const char* const kFontFiles[] = {
    "LiberationSans-Regular.ttf",  "LiberationSans-Bold.ttf",    "LiberationMono-Bold.ttf",
    "LiberationSerif-Bold.ttf",    "LiberationSans-Italic.ttf",  "LiberationSans-BoldItalic.ttf",
    "LiberationSerif-Regular.ttf", "LiberationSerif-Italic.ttf", "LiberationSerif-BoldItalic.ttf",
    "LiberationMono-Regular.ttf",
};
constexpr size_t kFirstWindowsFaces = 4;

// Names the layouts were made with, or that a window may still ask for, and the bundled face
// that stands in for each.
struct Substitute {
    const char* name;
    Face face;
};
const Substitute kSubstitutes[] = {
    {"MS Sans Serif", Face::Sans}, {"Arial", Face::Sans},       {"Small Fonts", Face::Sans},
    {"Helvetica", Face::Sans},     {"Sans Serif", Face::Sans},  {"Times New Roman", Face::Serif},
    {"Times", Face::Serif},        {"Courier New", Face::Mono}, {"Monospace", Face::Mono},
};

// The point size of the forms' design font ("MS Sans Serif" 8).
constexpr double kDefaultPoints = 8.25;

} // namespace

QString FaceFamily(Face face) {
    switch (face) {
    case Face::Serif:
        return QStringLiteral("Liberation Serif");
    case Face::Mono:
        return QStringLiteral("Liberation Mono");
    case Face::Sans:
        break;
    }
    return QStringLiteral("Liberation Sans");
}

QFont BundledFont(Face face, double points, bool bold, bool italic) {
    QFont f(FaceFamily(face));
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setItalic(italic);
    // Chosen here, not by the machine's font configuration, so glyphs come out the same
    // everywhere.
    f.setHintingPreference(QFont::PreferVerticalHinting);
    return f;
}

bool RegisterBundledFonts(BundledFaces faces) {
    // A program without windows (QCoreApplication only) has no font database to register in.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return false;
    const size_t first = faces == BundledFaces::Others ? kFirstWindowsFaces : 0;
    const size_t end =
        faces == BundledFaces::FirstWindows ? kFirstWindowsFaces : std::size(kFontFiles);
    for (size_t i = first; i < end; ++i) {
        const QString path = QStringLiteral(":/fonts/") + QLatin1String(kFontFiles[i]);
        // Stored uncompressed, a face is read where it lies in the program: no copy of its
        // 400 KB on the heap, and only the pages the font engine reads become resident.
        const QResource stored(path);
        const int id = stored.isValid() && stored.compressionAlgorithm() == QResource::NoCompression
                           ? QFontDatabase::addApplicationFontFromData(QByteArray::fromRawData(
                                 reinterpret_cast<const char*>(stored.data()), stored.size()))
                           : QFontDatabase::addApplicationFont(path);
        if (id < 0) return false;
    }
    if (faces == BundledFaces::Others) return true;
    for (const Substitute& s : kSubstitutes)
        QFont::insertSubstitution(QLatin1String(s.name), FaceFamily(s.face));
    QGuiApplication::setFont(BundledFont(Face::Sans, kDefaultPoints));
    return true;
}

} // namespace tiku
