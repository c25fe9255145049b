// The default printer's page size for the plot engine, through Qt PrintSupport.
#include "controls/PrinterInfo.h"

#include "platform/PrinterPage.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinterInfo>

// Registers a callback that reports the number of printers and, if there is at least one, the
// default printer's page size in millimetres; with none, only the count is set before it returns.
void InstallPrinterPageProvider() {
    SetPrinterPageProvider([] {
        TPrinterPage page;
        page.PrinterCount = int(QPrinterInfo::availablePrinters().size());
        if (page.PrinterCount == 0) return page;
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        const QSizeF mm = info.defaultPageSize().size(QPageSize::Millimeter);
        page.WidthMM = mm.width();
        page.HeightMM = mm.height();
        return page;
    });
}
