#include "ui/help/help_print.h"
#include "core/help/print_wrap.h"
#include "platform/fonts.h"
#include "platform/print_target.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>

namespace tiku {
namespace {

constexpr int kIconX = 1250, kIconY = 40, kIconSize = 300;
constexpr int kNameX = 1650, kNameY = 70, kEditionX = 2350, kEditionY = 115;
constexpr int kTitleX = 1200, kTitleY = 2000;
constexpr int kBodyX = 1300;
constexpr int kParagraphRaise = 220;
constexpr int kFooterX = 1300, kFooterY = 13500;
// A body longer than a page continues on the next page, below the header, and stops this far
// above the footer.
constexpr int kContinuedBodyY = 1000;
constexpr int kFooterClearance = 120;

const QColor kBlue(0, 0, 255);
const QColor kRed(255, 0, 0);
const QColor kBlack(0, 0, 0);

// The program's own serif face (the metrics of the printer face the layout was made for) keeps
// 88 characters of 11-point text inside the page on every machine.
QFont printFont(double points, bool bold, bool italic) {
    return BundledFont(Face::Serif, points, bold, italic);
}

// The print position in twips from the top left of the printable area, as a printer keeps it:
// each printed line moves the position down by one line of the current font.
class TwipsPrinter {
public:
    TwipsPrinter(QPainter& painter, double dpi) : painter_(painter), dpi_(dpi) {}

    double px(double twips) const { return twips * dpi_ / 1440.0; }
    double lineTwips() const {
        return QFontMetricsF(painter_.font(), painter_.device()).lineSpacing() * 1440.0 / dpi_;
    }

    void setFont(const QFont& f) { painter_.setFont(f); }
    void setColour(const QColor& c) { painter_.setPen(c); }

    void print(double x, const QString& line) {
        const QFontMetricsF fm(painter_.font(), painter_.device());
        if (!line.isEmpty()) painter_.drawText(QPointF(px(x), px(y) + fm.ascent()), line);
        y += lineTwips();
    }

    double y = 0;

private:
    QPainter& painter_;
    double dpi_;
};

void printHeader(QPainter& painter, TwipsPrinter& out, const QIcon& icon) {
    out.setFont(printFont(16, false, false));
    out.print(0, QString()); // one empty line, as the page starts
    out.y = kIconY;
    if (!icon.isNull()) {
        const QRectF box(out.px(kIconX), out.px(kIconY), out.px(kIconSize), out.px(kIconSize));
        painter.drawPixmap(box, icon.pixmap(QSize(256, 256)), QRectF());
    }
    out.y = kNameY;
    out.setColour(kBlue);
    out.setFont(printFont(12, true, true));
    out.print(kNameX, QStringLiteral("TIKU"));
    out.setColour(kRed);
    out.setFont(printFont(10, true, true));
    out.y = kEditionY;
    out.print(kEditionX, QStringLiteral("PAGELUME"));
}

void printFooter(TwipsPrinter& out, const QString& footer) {
    out.setColour(kBlue);
    out.setFont(printFont(7, false, false));
    out.y = kFooterY;
    out.print(kFooterX, footer);
}

// The body font, condensed only when the widest line would run off the page (a printer whose
// only face is a broad one).
QFont bodyFont(QPainter& painter, const std::vector<PrintPiece>& pieces, double available) {
    QFont f = printFont(11, false, false);
    const QFontMetricsF fm(f, painter.device());
    double widest = 0;
    for (const PrintPiece& piece : pieces)
        for (const QString& line : PrintedLines(piece.text))
            widest = qMax(widest, fm.horizontalAdvance(line));
    if (widest > available && available > 0)
        f.setStretch(qMax(50, int(100.0 * available / widest)));
    return f;
}

} // namespace

bool PrintHelpTopic(PrintJob& printer, const HelpPrintJob& job) {
    QPagedPaintDevice& pages = *printer.device();
    pages.setPageOrientation(QPageLayout::Portrait);
    printer.setDocName(QStringLiteral("TIKU Pagelume Help - ") + job.title);
    QPainter painter;
    if (!painter.begin(&pages)) return false;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    TwipsPrinter out(painter, printer.resolution());

    printHeader(painter, out, job.icon);
    out.y = kTitleY;
    out.setColour(kBlue);
    out.setFont(printFont(14, true, true));
    out.print(kTitleX, QLatin1Char(' ') + job.title);

    const std::vector<PrintPiece> pieces = WrapHelpTextForPrint(job.helpText);
    const double pageWidth = pages.pageLayout().paintRectPixels(printer.resolution()).width();
    const QFont body = bodyFont(painter, pieces, pageWidth - out.px(kBodyX));
    out.setColour(kBlack);
    out.setFont(body);
    const double bodyEnd = kFooterY - kFooterClearance;
    for (const PrintPiece& piece : pieces) {
        for (const QString& line : PrintedLines(piece.text)) {
            if (!line.isEmpty() && out.y + out.lineTwips() > bodyEnd) {
                printFooter(out, job.footer);
                if (!pages.newPage()) {
                    painter.end();
                    return false;
                }
                printHeader(painter, out, job.icon);
                out.setColour(kBlack);
                out.setFont(body);
                out.y = kContinuedBodyY;
            }
            out.print(kBodyX, line);
        }
        if (piece.raiseAfter) out.y -= kParagraphRaise;
    }
    printFooter(out, job.footer);
    const bool finished = painter.end();
    return finished && !printer.failed();
}

namespace {
HelpPrinterFactory& printerFactory() {
    static HelpPrinterFactory factory;
    return factory;
}
} // namespace

std::unique_ptr<PrintJob> MakeHelpPrinter(const QString& title, QString* pdfPath) {
    pdfPath->clear();
    if (printerFactory()) return printerFactory()();
    PrintTarget target = DefaultPrintTarget(title, true);
    *pdfPath = target.pdfPath;
    return std::move(target.printer);
}

HelpPrinterFactory SetHelpPrinterFactory(HelpPrinterFactory factory) {
    HelpPrinterFactory previous = std::move(printerFactory());
    printerFactory() = std::move(factory);
    return previous;
}

} // namespace tiku
