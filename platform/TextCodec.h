#pragma once
// The 8-bit code page of the device software's files (Windows-1252).
#include <QByteArray>
#include <QString>

#include <string_view>

QString DecodeWin1252(const QByteArray& bytes);
QString DecodeWin1252(std::string_view bytes);
// One character per byte: out must hold bytes.size() characters.
void DecodeWin1252To(std::string_view bytes, char16_t* out);
// Characters without a Windows-1252 form become '?'.
QByteArray EncodeWin1252(const QString& text);
// UTF-8 when the bytes are valid UTF-8, else Windows-1252: text written here and text written
// on the device software's systems both read right.
QString DecodeUtf8OrWin1252(const QByteArray& bytes);
