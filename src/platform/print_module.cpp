// The print module (libtikupage-print.so): the printers, through Qt Print Support.
#include "platform/modules.h"
#include "platform/print_job.h"

#include <QPrinterInfo>

TIKU_MODULE_ENTRY bool tiku_has_printer() {
    return !QPrinterInfo::availablePrinterNames().isEmpty();
}

// The default printer, or with a pdfPath a PDF file there.
TIKU_MODULE_ENTRY tiku::PrintJob* tiku_make_print_job(bool highResolution, const QString& pdfPath) {
    auto printer = std::make_unique<QPrinter>(highResolution ? QPrinter::HighResolution
                                                             : QPrinter::ScreenResolution);
    if (!pdfPath.isEmpty()) {
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdfPath);
    }
    return new tiku::PrinterJob(std::move(printer));
}
