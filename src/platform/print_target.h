// Where printouts go: the default printer, or, on a machine that has no printer at all, a PDF
// file in the user's documents folder, so that printing a page never simply fails.
#pragma once
#include <QString>
#include <functional>
#include <memory>

class QPrinter;

namespace tiku {

struct PrintTarget {
    std::unique_ptr<QPrinter> printer;
    QString pdfPath; // set when the pages go to this PDF file instead of a printer
};

// The default printer, or when the machine has none, a PDF printer writing into the documents
// folder a file named after documentName (made safe as a file name, never replacing a file).
PrintTarget DefaultPrintTarget(const QString& documentName, bool highResolution);

// The documents folder: XDG_DOCUMENTS_DIR, else the desktop's documents folder when it exists,
// else the home folder.
QString DocumentsFolder();

// The PDF file name for a document: characters a file name cannot hold become '-'; " (2)",
// " (3)", ... is added while a file of that name exists.
QString PdfPathFor(const QString& folder, const QString& documentName);

// Tests decide whether the machine "has" a printer; an empty function asks the system again.
void SetPrinterPresenceForTests(std::function<bool()> hasPrinter);

} // namespace tiku
