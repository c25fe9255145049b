// The window side of loading a month: caption and progress.
#include "app/SzMain.h"

bool TfrmMain::LoadMonth(bool Force, TDateTime Date) {
    (void)Force;
    MonStart = StartOfTheMonth(Date);
    MData.clear();
    MLen = 0;
    New = true;
    return false;
}
