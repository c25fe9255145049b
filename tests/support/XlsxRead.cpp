// The independent XLSX reader of the tests.
#include "XlsxRead.h"

#include <QJsonDocument>
#include <QProcess>
#include <gtest/gtest.h>

namespace testutil {

namespace {

// Prints one JSON object for the workbook. A cell's style number picks an entry of cellXfs, whose
// numFmtId is looked up among the file's own number formats; an id not declared there, such as a
// built-in one, gives "". Sheets are found through their relationship id, with the target taken
// relative to xl/. Inline strings become type "s", numbers become floats, and other cell types
// keep their raw value text.
const char* const kReader = R"PY(
import json, re, sys, zipfile
import xml.etree.ElementTree as ET
ns = {"m": "http://schemas.openxmlformats.org/spreadsheetml/2006/main",
      "r": "http://schemas.openxmlformats.org/officeDocument/2006/relationships",
      "dc": "http://purl.org/dc/elements/1.1/"}
z = zipfile.ZipFile(sys.argv[1])
styles = ET.fromstring(z.read("xl/styles.xml"))
codes = {int(f.get("numFmtId")): f.get("formatCode") for f in styles.findall("m:numFmts/m:numFmt", ns)}
formats = [codes.get(int(x.get("numFmtId", "0")), "") for x in styles.findall("m:cellXfs/m:xf", ns)]
rels = ET.fromstring(z.read("xl/_rels/workbook.xml.rels"))
target = {r.get("Id"): r.get("Target") for r in rels}
book = ET.fromstring(z.read("xl/workbook.xml"))
core = ET.fromstring(z.read("docProps/core.xml"))
out = {"title": core.findtext("dc:title", "", ns), "subject": core.findtext("dc:subject", "", ns),
       "sheets": []}
for s in book.findall("m:sheets/m:sheet", ns):
    x = ET.fromstring(z.read("xl/" + target[s.get("{%s}id" % ns["r"])]))
    pane = x.find("m:sheetViews/m:sheetView/m:pane", ns)
    frozen = int(float(pane.get("ySplit", "0"))) if pane is not None and pane.get("state") == "frozen" else 0
    filt = x.find("m:autoFilter", ns)
    cells = {}
    for c in x.findall("m:sheetData/m:row/m:c", ns):
        t = c.get("t", "n")
        fmt = formats[int(c.get("s", "0"))]
        if t == "inlineStr":
            cells[c.get("r")] = {"type": "s", "value": "".join(c.itertext()), "format": fmt}
        elif t == "n":
            cells[c.get("r")] = {"type": "n", "value": float(c.findtext("m:v", "", ns)), "format": fmt}
        else:
            cells[c.get("r")] = {"type": t, "value": c.findtext("m:v", "", ns), "format": fmt}
    out["sheets"].append({"name": s.get("name"), "frozen_rows": frozen,
                          "filter": filt.get("ref") if filt is not None else "", "cells": cells})
print(json.dumps(out))
)PY";

} // namespace

// Runs the script with the path as its only argument, handed over as a list, so spaces in it need
// no quoting.
QJsonObject ReadXlsx(const QString& path) {
    QProcess py;
    py.start(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromUtf8(kReader), path});
    // Covers a python3 that cannot be started, one that takes longer than 60 seconds, and a script
    // that fails: an uncaught Python exception, say for a missing part of the archive, ends with
    // exit code 1 and its traceback on standard error.
    if (!py.waitForFinished(60000) || py.exitCode() != 0) {
        // ADD_FAILURE does not end the test, so the caller goes on with the empty object.
        ADD_FAILURE() << "python3 could not read " << path.toStdString() << ": "
                      << py.readAllStandardError().toStdString();
        return {};
    }
    return QJsonDocument::fromJson(py.readAllStandardOutput()).object();
}

} // namespace testutil
