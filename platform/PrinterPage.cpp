// What the plot engine knows about printers, without Qt PrintSupport.
#include "platform/PrinterPage.h"

namespace {
TPrinterPageProvider& Provider() {
    static TPrinterPageProvider provider;
    return provider;
}
} // namespace

void SetPrinterPageProvider(TPrinterPageProvider provider) {
    Provider() = std::move(provider);
}

TPrinterPage DefaultPrinterPage() {
    return Provider() ? Provider()() : TPrinterPage{};
}
