#pragma once
// The window for the output format of the export.
#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class TRangeEdit;
class TNumUpDown;

class TExportDialog : public QDialog {
    Q_OBJECT
public:
    explicit TExportDialog(QWidget* parent = nullptr);

    // Fills the window, shows it modally and writes the values back only on OK.
    bool Execute(const QString& Titel, QChar& Delim, int& ColWidth, bool& Fill, bool& Enclose);

    void DelimGroupClick();
    void SpaltGroupClick();

    QGroupBox* DelimGroup = nullptr;
    QButtonGroup* DelimButtons = nullptr;
    QLineEdit* DelChar = nullptr;
    QGroupBox* SpaltGroup = nullptr;
    QButtonGroup* SpaltButtons = nullptr;
    TRangeEdit* reColWidth = nullptr;
    TNumUpDown* udColWidth = nullptr;
    QCheckBox* EncloseCB = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

private:
    QChar NDel; // the separator chosen so far
};
