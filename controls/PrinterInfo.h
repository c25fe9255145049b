#pragma once
// Installs the provider of the default printer's page size (Qt PrintSupport) for the plot
// engine; call once at start-up.
void InstallPrinterPageProvider();
