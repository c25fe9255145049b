// Placeholder start until the main window exists.
#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Strovia"));
    QLabel label(QStringLiteral("Strovia"));
    label.setWindowTitle(QStringLiteral("Strovia"));
    label.resize(786, 501);
    label.show();
    return app.exec();
}
