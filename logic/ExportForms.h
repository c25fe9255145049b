#pragma once
// The export's forms beside the CSV file: which form a file name or a --format asks for, the
// readings and totals of a month or of a span of months, and the bytes of each form. The
// window and the tool both build their exports here, so that the same month gives the same
// file.
#include "export/core/XlsxExport.h"
#include "logic/Tariffs.h"
#include "platform/Result.h"
#include "store/MonthStore.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

enum class TExportForm { Csv, Xlsx, JsonLines, Influx };

// "csv", "xlsx", "jsonl", "influx"; nothing for another name.
std::optional<TExportForm> ExportFormNamed(const QString& name);
// By the extension: .xlsx, .jsonl, .lp; anything else (.csv, .txt, none) is CSV.
TExportForm ExportFormOfFile(const QString& fileName);
// The extension a file of the form gets ("csv", "xlsx", "jsonl", "lp").
QString ExportFormExtension(TExportForm form);

// The month of a window: the readings the CSV export takes (the marked ones, or those in the
// month of adt, walking the whole list) with the day totals of the month's own records.
// With tariffs that price the sensor, every day carries its cost (the readings of its day total
// and its Grundpreis) where a tariff covers it.
TXlsxWorkbook MonthWorkbook(const TDataArray& data, int mlen, bool selectedOnly, TDateTime adt,
                            int sensor, const TTariffs* tariffs = nullptr);

// A month's records as the program loads them (an error when the file cannot be read).
using TMonthLoader = std::function<TResult<TMonthState>(int sensor, TDateTime month)>;
// The readings of sensor from `from` up to `to` (exclusive) out of the month files of the span,
// their day totals and a line per month, with the same month of the year before when
// withPrevious.
TResult<TXlsxWorkbook> SpanWorkbook(const TMonthLoader& load, int sensor, TDateTime from,
                                    TDateTime to, bool withPrevious,
                                    const TTariffs* tariffs = nullptr);

// The bytes of a form other than CSV; skipped counts the readings the form could not carry.
TResult<QByteArray> BuildExportForm(TExportForm form, const TXlsxWorkbook& book,
                                    int* skipped = nullptr);
// JSON lines or the line protocol of several sensors' readings in one stream, in time order
// (sensor order within the same time).
QByteArray BuildMergedStream(TExportForm form, std::vector<TZData> readings,
                             int* skipped = nullptr);
