#include "StroviaApplication.h"

#include "controls/MsgBoxes.h"

#include <exception>

TStroviaApplication::TStroviaApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationDisplayName(QStringLiteral("Strovia"));
}

bool TStroviaApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        ShowException(e);
    } catch (...) {
        ShowExceptionMessage(QStringLiteral("Unbekannter Fehler"));
    }
    return false;
}

void ShowException(const std::exception& e) {
    ShowExceptionMessage(QString::fromUtf8(e.what()));
}

void ShowExceptionMessage(const QString& message) {
    ErrorDialog(ApplicationTitle(), message);
}
