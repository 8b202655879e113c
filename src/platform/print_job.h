// A QPrinter as a PrintJob: what the print module hands out, and what tests print to.
#pragma once
#include "platform/print_target.h"

#include <QPrinter>
#include <memory>

namespace tiku {

class PrinterJob final : public PrintJob {
public:
    explicit PrinterJob(std::unique_ptr<QPrinter> printer) : printer_(std::move(printer)) {}
    static std::unique_ptr<PrintJob> wrap(std::unique_ptr<QPrinter> printer) {
        return std::make_unique<PrinterJob>(std::move(printer));
    }
    QPagedPaintDevice* device() override { return printer_.get(); }
    bool isValid() const override { return printer_->isValid(); }
    int resolution() const override { return printer_->resolution(); }
    void setDocName(const QString& name) override { printer_->setDocName(name); }
    bool failed() const override {
        return printer_->printerState() == QPrinter::Error ||
               printer_->printerState() == QPrinter::Aborted;
    }

private:
    std::unique_ptr<QPrinter> printer_;
};

} // namespace tiku
