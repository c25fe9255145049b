// The standard exception display and the edge where handlers hand their exceptions to it.
#include "ErrorDisplay.h"

#include "controls/MsgBoxes.h"

void ShowException(const std::exception& e) {
    ShowExceptionMessage(QString::fromUtf8(e.what()));
}

void ShowExceptionMessage(const QString& message) {
    ErrorDialog(ApplicationTitle(), message);
}

void ShowUnknownException() {
    ShowExceptionMessage(QStringLiteral("Unbekannter Fehler"));
}
