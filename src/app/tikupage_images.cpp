// tikupage-images: writes the clock image series that a web page with TIKU Pagelume web clocks
// refers to, drawn with the desktop faces' dial and hands.
#include "core/webclocks/clock_image.h"
#include "core/webclocks/file_setup.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <cstdio>

namespace {

// Prints the message after the program's name on stderr and gives back `code` for main to return:
// 2 for a wrong command line, 1 when writing fails.
int fail(const QString& message, int code) {
    std::fprintf(stderr, "tikupage-images: %s\n", qPrintable(message));
    return code;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tikupage-images"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Writes the 708 clock images (BASE0101 .. BASE1259) that TIKU Pagelume web page clocks "
        "refer to. Index hhmm shows hh:mm on a 12-hour dial."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("DIR"),
                                 QStringLiteral("Folder to write into; created when missing."));
    const QCommandLineOption baseOpt(QStringLiteral("base"),
                                     QStringLiteral("Base name of the files (default TKG3)."),
                                     QStringLiteral("NAME"), tiku::kDefaultImageBase);
    const QCommandLineOption extOpt(QStringLiteral("ext"),
                                    QStringLiteral("Image type: .gif (default) or .png."),
                                    QStringLiteral("EXT"), tiku::kDefaultImageExt);
    const QCommandLineOption sizeOpt(
        QStringLiteral("size"),
        QStringLiteral("Width in pixels, %1 to %2 (default 61, the desktop face's width).")
            .arg(tiku::kSmallestImage)
            .arg(tiku::kLargestImage),
        QStringLiteral("PIXELS"), QStringLiteral("61"));
    parser.addOptions({baseOpt, extOpt, sizeOpt});
    // process() answers --help by itself and ends the program on an unknown option, so the checks
    // below only see parsed values.
    parser.process(app);

    const QStringList args = parser.positionalArguments();
    // Exactly one folder is accepted; none or several end with status 2.
    if (args.size() != 1) return fail(QStringLiteral("give exactly one folder (see --help)"), 2);
    const QString base = parser.value(baseOpt).trimmed();
    // The base is trimmed first, then an empty base or any path separator is refused, so every
    // file is written directly into the folder.
    if (base.isEmpty() || base.contains(QLatin1Char('/')) || base.contains(QLatin1Char('\\')))
        return fail(QStringLiteral("the base name must be a plain file name prefix"), 2);
    // Accepts the type as the file setup window stores it ("png", "PNG" and ".png" alike).
    const QString ext = tiku::StoredImageExt(parser.value(extOpt));
    // The message names the type in its normalised form, not as it was typed.
    if (ext != QLatin1String(".gif") && ext != QLatin1String(".png"))
        return fail(QStringLiteral("unsupported image type %1: use .gif or .png").arg(ext), 2);
    bool sizeOk = false;
    // toInt leaves sizeOk false for text such as "61px"; the bounds check then also refuses
    // numbers outside the smallest and largest width.
    const int size = parser.value(sizeOpt).toInt(&sizeOk);
    if (!sizeOk || size < tiku::kSmallestImage || size > tiku::kLargestImage)
        return fail(QStringLiteral("the size must be a number from %1 to %2")
                        .arg(tiku::kSmallestImage)
                        .arg(tiku::kLargestImage),
                    2);

    // cleanPath drops doubled and trailing slashes, so "out//" is used and reported as "out".
    const QString folder = QDir::cleanPath(args.first());
    int written = 0;
    // Each call of the callback adds one to `written`, the count the summary line prints.
    const tiku::FileResult result =
        tiku::WriteImageSeries(folder, base, ext, size, [&written](const QString&) { ++written; });
    // A failed result tests false and carries its reason in `error`.
    if (!result)
        return fail(QStringLiteral("cannot write the images into %1: %2").arg(folder, result.error),
                    1);
    // For example, --base X --ext .png ends the line with "(X0101.png .. X1259.png)".
    std::printf("Wrote %d images to %s (%s0101%s .. %s1259%s)\n", written, qPrintable(folder),
                qPrintable(base), qPrintable(ext), qPrintable(base), qPrintable(ext));
    return 0;
}
