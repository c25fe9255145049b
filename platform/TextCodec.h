#pragma once
// The 8-bit code page of the device software's files (Windows-1252).
#include <QByteArray>
#include <QString>

QString DecodeWin1252(const QByteArray& bytes);
// Characters without a Windows-1252 form become '?'.
QByteArray EncodeWin1252(const QString& text);
// True when the bytes are valid UTF-8 (plain ASCII included).
bool IsValidUtf8(const QByteArray& bytes);
// UTF-8 when the bytes are valid UTF-8, else Windows-1252: text written here and text written
// on the device software's systems both read right.
QString DecodeUtf8OrWin1252(const QByteArray& bytes);
