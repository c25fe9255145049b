#pragma once
// Helpers the shell dialogs share.
#include <QPoint>
#include <QString>
#include <QStringList>
#include <cstdint>

#include "controls/MsgBoxes.h"
#include "controls/SelectDlg.h"

#include "util/FileUtils.h"
#include "util/WinShell.h"
