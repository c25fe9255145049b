// The help window: the program's German help in a browser of its own.
#include "app/HelpWindow.h"

#include <QFile>
#include <QTextBrowser>
#include <QVBoxLayout>

// The help lives in a static library; its resources must be registered by hand.
static void InitHelpResources() {
    Q_INIT_RESOURCE(strovia);
}

THelpWindow::THelpWindow(QWidget* owner) : QWidget(owner, Qt::Window) {
    InitHelpResources();
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Strovia – Hilfe"));
    Browser = new QTextBrowser(this);
    Browser->setObjectName(QStringLiteral("Browser"));
    Browser->setOpenExternalLinks(true);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(Browser);
    resize(640, 560);
}

bool THelpWindow::Open(const QString& source) {
    if (!QFile::exists(source)) return false;
    Browser->setSource(QUrl(QStringLiteral("qrc") + source));
    return true;
}
