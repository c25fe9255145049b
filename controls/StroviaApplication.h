#pragma once
// The program's application object, with the program's icon on every window. An exception that
// escapes an event handler all the same is shown by the standard exception display, and the
// program goes on.
#include <QApplication>
#include <QIcon>

class TStroviaApplication : public QApplication {
    Q_OBJECT
public:
    TStroviaApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// The program's icon in every size of the desktop's icon theme.
QIcon StroviaIcon();
