#pragma once
// What the plot engine needs to know about printers, without pulling in Qt PrintSupport:
// the count of installed printers and the physical page size of the default printer. The
// widgets side installs a provider at start-up; without one there is no printer.
#include <functional>

struct TPrinterPage {
    int PrinterCount = 0;
    double WidthMM = 0; // physical page width as oriented, millimetres
    double HeightMM = 0;
};

using TPrinterPageProvider = std::function<TPrinterPage()>;

void SetPrinterPageProvider(TPrinterPageProvider provider); // empty = no printer
TPrinterPage DefaultPrinterPage();
