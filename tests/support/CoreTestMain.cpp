// Main of the tests of the core folders: no widgets, so that the core is tested as it links.
#include "tests/support/TestRun.h"

#include <QGuiApplication>

int main(int argc, char** argv) {
    return testutil::RunTests<QGuiApplication>(argc, argv);
}
