#include "TextCodec.h"

#include <QStringDecoder>
#include <QStringEncoder>

QString DecodeWin1252(const QByteArray& bytes) {
    QStringDecoder dec("windows-1252");
    if (!dec.isValid()) return QString::fromLatin1(bytes);
    return dec.decode(bytes);
}

QByteArray EncodeWin1252(const QString& text) {
    QStringEncoder enc("windows-1252", QStringConverter::Flag::Default);
    if (!enc.isValid()) return text.toLatin1();
    QByteArray out = enc.encode(text);
    return out;
}

bool IsValidUtf8(const QByteArray& bytes) {
    QStringDecoder dec(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    (void)dec.decode(bytes);
    return !dec.hasError();
}
