#pragma once
// Shared helpers for tests: readable QString output and small file helpers.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <initializer_list>
#include <ostream>
#include <vector>

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QByteArray& b, std::ostream* os) {
    *os << "QByteArray(" << b.size() << "): " << b.toHex(' ').toStdString();
}

namespace testutil {
// A text that a table of cases writes as a plain literal (UTF-8). The code under test converts
// explicitly everywhere (QT_NO_CAST_FROM_ASCII); test tables may still say "a/b".
struct TText : QString {
    using QString::QString;
    TText() = default;
    TText(const char* s) : QString(QString::fromUtf8(s)) {}
    TText(const QString& s) : QString(s) {}
};
// Plain literals as a list of texts, to compare with what the code produced: as a vector and
// as a string list.
struct TTextList : QStringList {
    TTextList(std::initializer_list<TText> texts) : QStringList(texts.begin(), texts.end()) {}
};
struct TTexts : std::vector<QString> {
    TTexts(std::initializer_list<TText> texts) : std::vector<QString>(texts.begin(), texts.end()) {}
};

// A control's text as the user reads it: without the "&" that marks its access key.
inline QString Shown(QString text) {
    const qsizetype i = text.indexOf(QLatin1Char('&'));
    if (i >= 0 && i + 1 < text.size() && text[i + 1] != QLatin1Char('&')) text.remove(i, 1);
    return text;
}

// Writes bytes to a file, creating or replacing it; fails the test on error.
void WriteFile(const QString& path, const QByteArray& bytes);
// Reads a whole file; empty when it cannot be read.
QByteArray ReadFile(const QString& path);
} // namespace testutil
