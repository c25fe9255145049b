#pragma once
// chart --view profile|heatmap: the year page's day profile or heat map of a month or a year
// into a file; and the writing of a chart file or of standard output that all charts share.
#include "cli/Cli.h"
#include "platform/Result.h"

#include <QSize>
#include <QString>
#include <functional>

// Options of chart that only the views take.
void AddProfileChartOptions(TCommandParser& p);
// Whether one of them was given.
bool ProfileChartOptionGiven(const TCommandParser& p);
// The view's chart of sensor, after the common options were read.
int RunProfileChart(const TCliContext& context, TCommandParser& p, int sensor, QSize size,
                    const QString& output, const QString& format);

// Writes through save (which writes a named file) into output, or to standard output for "-"
// as format: the image is made whole first, so that a failure leaves no half picture in a
// pipe.
int WriteChartOutput(const QString& output, const QString& format,
                     const std::function<TStatus(const QString& file)>& save);
