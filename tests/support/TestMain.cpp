// Main of the widget tests: the program's own application object, so that exceptions from
// handlers reach the standard error display (and through it the modal seam) as in the program.
#include "controls/StroviaApplication.h"
#include "tests/support/TestRun.h"

int main(int argc, char** argv) {
    return testutil::RunTests<TStroviaApplication>(argc, argv);
}
