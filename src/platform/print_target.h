// Where printouts go: the default printer, or, on a machine that has no printer at all, a PDF
// file in the user's documents folder, so that printing a page never simply fails.
#pragma once
#include <QString>
#include <functional>
#include <memory>

class QPagedPaintDevice;

namespace tiku {

// One printout on a printer (or into a PDF file). The printers themselves live in the print
// module, loaded on the first printout; print_job.h wraps a QPrinter as one.
class PrintJob {
public:
    virtual ~PrintJob() = default;
    // What to paint the pages on; newPage() starts the next page.
    virtual QPagedPaintDevice* device() = 0;
    virtual bool isValid() const = 0;
    virtual int resolution() const = 0; // dots per inch
    virtual void setDocName(const QString& name) = 0;
    // The printer reports an error or that the job was aborted.
    virtual bool failed() const = 0;
};

struct PrintTarget {
    std::unique_ptr<PrintJob> printer; // nullptr when the print module is missing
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
