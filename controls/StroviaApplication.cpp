#include "StroviaApplication.h"

#include "controls/MsgBoxes.h"

#include <exception>

TStroviaApplication::TStroviaApplication(int& argc, char** argv) : QApplication(argc, argv) {
    // The title is the application name: a display name of its own would be appended to every
    // window caption by the platform ("Strovia [file] — Strovia").
    setApplicationName(QStringLiteral("Strovia"));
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
