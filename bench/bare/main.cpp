// The start-up benchmark's yardstick: a program that does nothing but make its QCoreApplication,
// built as the tool is.
#include <QCoreApplication>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return 0;
}
