#pragma once
// The GUI-free side of the database import: which tables and fields are read, the checked
// sensor number that names a sensor table, and the readings taken from a sensor's rows.
#include "platform/MdbReader.h"
#include "store/Records.h"

#include <QString>
#include <QStringList>
#include <cstdint>

// "Sensornames": Sensor_No, Sensor_Name.
QString SensorNamesTableName();
const QStringList& SensorNamesFields();
// "Sensor" + number: Time_rounded, Data_edit, Data_max.
const QStringList& SensorDataFields();

// A sensor number from the database: a whole number from 1 to 65535 (also when stored as a
// float or as decimal digits); false for anything else.
bool SensorNumberOf(const TMdbValue& value, uint16_t& number);
QString SensorTableName(uint16_t number);

// The readings of the rows (columns as SensorDataFields) that fall in the month of Month,
// numbered Sensor. Iv starts at 5; while exactly one reading has been collected, every row
// (of any month) sets Iv to the whole minutes from the first reading to it plus one second,
// for itself and for the first reading. A value of the month that does not fit a reading's
// single precision (or is not finite) is an error naming its row (counted from 1).
TResult<TZArray> CollectMdbReadings(const TMdbTable& rows, uint16_t sensor, TDateTime month);
