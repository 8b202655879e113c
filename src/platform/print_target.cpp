// The default printer, with a PDF file in the documents folder where the machine has none.
#include "platform/print_target.h"

#include "platform/modules.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace tiku {
namespace {

// A function-local static, empty until tests set it; while empty, machineHasPrinter asks the
// system.
std::function<bool()>& presenceOverride() {
    static std::function<bool()> hasPrinter;
    return hasPrinter;
}

bool machineHasPrinter(bool (*askSystem)()) {
    // A test's answer, when set, replaces the system's, and askSystem is not called.
    if (presenceOverride()) return presenceOverride()();
    return askSystem();
}

} // namespace

QString DocumentsFolder() {
    const QString fromEnv = qEnvironmentVariable("XDG_DOCUMENTS_DIR");
    // The environment's folder is made when missing; if it cannot be made, the desktop's documents
    // folder is tried next.
    if (!fromEnv.isEmpty() && QDir().mkpath(fromEnv)) return QDir::cleanPath(fromEnv);
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!docs.isEmpty() && QFileInfo(docs).isDir()) return docs;
    return QDir::homePath();
}

QString PdfPathFor(const QString& folder, const QString& documentName) {
    QString name;
    for (const QChar c : documentName.trimmed())
        name += (c.isPrint() && c != QLatin1Char('/') && c != QLatin1Char('\\') &&
                 c != QLatin1Char(':'))
                    ? c
                    : QLatin1Char('-');
    while (name.startsWith(QLatin1Char('.'))) // no hidden files, no ".."
        name.remove(0, 1);
    // A name of only dots, such as "..", is empty by now and gets this fixed name.
    if (name.isEmpty()) name = QStringLiteral("TIKU Pagelume");
    const QDir dir(folder);
    QString path = dir.filePath(name + QStringLiteral(".pdf"));
    // With Report.pdf taken this tries "Report (2).pdf", then "Report (3).pdf", until a name is
    // free.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = dir.filePath(QStringLiteral("%1 (%2).pdf").arg(name).arg(n));
    return path;
}

PrintTarget DefaultPrintTarget(const QString& documentName, bool highResolution) {
    PrintTarget target;
    using HasPrinter = bool();
    using MakeJob = PrintJob*(bool highResolution, const QString& pdfPath);
    HasPrinter* hasPrinter = ModuleFunction<HasPrinter>(kPrintModule, "tiku_has_printer");
    MakeJob* make = ModuleFunction<MakeJob>(kPrintModule, "tiku_make_print_job");
    // Without the print module the target has a null printer and no PDF path.
    if (!hasPrinter || !make) return target;
    // pdfPath stays empty when a printer exists, so the module's job goes to the default printer.
    if (!machineHasPrinter(hasPrinter))
        target.pdfPath = PdfPathFor(DocumentsFolder(), documentName);
    target.printer.reset(make(highResolution, target.pdfPath));
    return target;
}

void SetPrinterPresenceForTests(std::function<bool()> hasPrinter) {
    presenceOverride() = std::move(hasPrinter);
}

} // namespace tiku
