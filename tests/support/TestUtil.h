#pragma once
// Shared helpers for tests: readable QString output and small file helpers.
#include <QByteArray>
#include <QString>
#include <gtest/gtest.h>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QByteArray& b, std::ostream* os) {
    *os << "QByteArray(" << b.size() << "): " << b.toHex(' ').toStdString();
}

namespace testutil {
// Writes bytes to a file, creating or replacing it; fails the test on error.
void WriteFile(const QString& path, const QByteArray& bytes);
// Reads a whole file; empty when it cannot be read.
QByteArray ReadFile(const QString& path);
} // namespace testutil
