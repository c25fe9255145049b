#pragma once
// The help window: the program's German help, shown in a browser of its own.
#include <QWidget>

class QTextBrowser;

class THelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit THelpWindow(QWidget* owner);
    // Loads the help's start page; false when the help is not there.
    bool Open(const QString& source);
    QTextBrowser* Browser = nullptr;
};
