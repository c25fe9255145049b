#pragma once
// The program's application object, with the program's icon on every window. An exception that
// escapes an event handler is shown in an error box titled with the application title, and the
// program goes on.
#include <QApplication>
#include <QIcon>

class TStroviaApplication : public QApplication {
    Q_OBJECT
public:
    TStroviaApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// The standard exception display: the message in an error box titled with the application
// title. Callers that catch an exception themselves may hand it on here.
void ShowException(const std::exception& e);
void ShowExceptionMessage(const QString& message);
// The program's icon in every size of the desktop's icon theme.
QIcon StroviaIcon();
