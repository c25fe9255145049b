#pragma once
// The 8-bit code page of the device software's files (Windows-1252).
#include <QByteArray>
#include <QString>

QString DecodeWin1252(const QByteArray& bytes);
// Characters without a Windows-1252 form become '?'.
QByteArray EncodeWin1252(const QString& text);
// True when the bytes are valid UTF-8 (plain ASCII included).
bool IsValidUtf8(const QByteArray& bytes);
