#pragma once
// The window that picks an EnergyProfessional database, one of its sensors, shows that
// sensor's rows, and on OK collects the rows of the month to import as readings.
#include "import/MdbGridModel.h"
#include "store/Records.h"

#include <QDialog>
#include <QString>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;
class QFileDialog;
class TProgressWindow;

class TImportMdbDialog : public QDialog {
    Q_OBJECT
public:
    explicit TImportMdbDialog(QWidget* parent = nullptr);

    // True on OK with IData holding at least one reading and MdbName the file shown; false on
    // cancel or when no database was chosen. Nothing is changed on false.
    bool Execute(QString& MdbName, int Sensor, TDateTime ADT, TZArray& IData);
    // Shows the name, reads the sensor list; false (after the error box) when it cannot.
    bool OpenDatabase(const QString& Name);
    // Lets the user pick a file and opens it; false when the user cancels.
    bool SelectDatabase();

    void btnSelectMdbClick();
    void btSelectSensorClick();
    // OK: refused while no sensor is shown or no row falls in the month.
    bool FormCloseQuery();

    TZArray FIData;
    uint16_t FSensor = 0;
    TDateTime FDT = 0;

    QLabel* laHinweis = nullptr;
    QLabel* edDbFileLabel = nullptr;
    QLineEdit* edDbFile = nullptr;
    QToolButton* btnSelectMdb = nullptr;
    QTableView* DBGridSensor = nullptr;
    QPushButton* btSelectSensor = nullptr;
    QTableView* DBGridData = nullptr;
    QPushButton *OKBtn = nullptr, *CancelBtn = nullptr;
    TMdbGridModel* DataSource2 = nullptr;      // sensors
    TMdbGridModel* DataSource1 = nullptr;      // rows of the chosen sensor
    TProgressWindow* ProgressWindow = nullptr; // shown while the database is read
    TMdbLimits Limits;

    void accept() override;
    // Closing gives the rows back.
    void done(int r) override;

protected:
    bool event(QEvent* e) override;

private:
    void BuildControls();
    // Reads a table under the progress window, whose "Abbrechen" ends the read at once. The
    // rows, or nothing: after an error box, after a cancel, or when the user declines the
    // rows of a damaged table.
    std::optional<TMdbTable> ReadTable(const QString& file, const QString& table,
                                       const QStringList& fields);

    TMdbReading* FReading = nullptr; // the read under way
};
