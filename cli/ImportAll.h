#pragma once
// import FILE --all: every sensor and month of a text export into its month file at once.
#include "cli/Cli.h"
#include "import/core/ImportOptions.h"

// The summary as a table (or JSON) on standard output, a progress bar on standard error when
// that is a terminal. ecFailed when the file cannot be read or a month file was skipped
// because it could not be written (the others are written all the same).
int ImportAll(const TCliContext& context, const QString& file, const TImportOptions& options,
              bool json);
