// Peak and current resident memory from the kernel's view of the process (Linux).
#include "tests/support/PeakMemory.h"

#include <QByteArray>
#include <QFile>

#include <malloc.h>

namespace testutil {

namespace {

int64_t StatusKilobytes(const char* key) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key)) {
            bool ok = false;
            const int64_t kb =
                line.mid(qsizetype(qstrlen(key))).trimmed().split(' ').value(0).toLongLong(&ok);
            return ok ? kb * 1024 : -1;
        }
    return -1;
}

} // namespace

bool ResetPeakMemory() {
    // Freed memory that the allocator still holds would count as the start otherwise.
    malloc_trim(0);
    // "5" resets the peak resident size to the current one.
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
}

int64_t PeakMemory() {
    return StatusKilobytes("VmHWM:");
}

int64_t CurrentMemory() {
    return StatusKilobytes("VmRSS:");
}

} // namespace testutil
