#pragma once
// German wording of the system's file errors. Qt translates only a few of them (not found,
// access denied, disk full); the rest come straight from the C library, in English where its
// German messages are not installed.
#include <QFileDevice>
#include <QString>

// The error text of `file`, in German where it is one of the common file-system errors.
QString FileErrorText(const QFileDevice& file);
// `text` as the C library words an errno value, given in German when it is a known one.
QString GermanSystemError(const QString& text);
// The C library's text of an errno value, in German where it is a known one.
QString GermanErrnoText(int code);
