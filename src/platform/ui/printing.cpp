#include "platform/ui/printing.h"

#include <QFontDatabase>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextDocument>

namespace smsbot {

seam<void(const print_job&)> print([](const print_job& job) {
    const QPrinterInfo default_printer = QPrinterInfo::defaultPrinter();
    if (default_printer.isNull())
        return;
    QPrinter printer(default_printer);
    print_on(printer, job);
});

void print_on(QPrinter& printer, const print_job& job)
{
    printer.setDocName(job.name);
    QTextDocument document;
    document.setDefaultFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    document.setPlainText(job.lines.join(u'\n'));
    // A document that knows its page size is printed as it stands, without page numbers.
    document.setPageSize(printer.pageRect(QPrinter::DevicePixel).size());
    document.print(&printer);
}

} // namespace smsbot
