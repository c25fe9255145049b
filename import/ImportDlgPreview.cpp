// What the import options window shows for the first line read: the text of each assigned
// column, the labels that follow the sensor kind, and the lamps.
#include "import/ImportDlg.h"

#include "controls/Indicators.h"
#include "import/core/FieldScan.h"

#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

using namespace fieldscan;

namespace {
TView<char16_t> View(const QString& s) {
    return TView<char16_t>(reinterpret_cast<const char16_t*>(s.utf16()), size_t(s.size()));
}
QString ToQString(TView<char16_t> v) {
    return QString(reinterpret_cast<const QChar*>(v.data()), qsizetype(v.size()));
}
} // namespace

bool TImportDialog::IsNumberText(const QString& S) const {
    QString s = S;
    s.replace(DecSep, QLatin1Char('.'));
    TView<char16_t> v = View(s);
    Trim(v);
    double x = 0;
    return !v.empty() && StrToFloatView(v, x);
}

void TImportDialog::TestColumn(QLineEdit* box, QSpinBox* col, TSpotIndicator* lamp) {
    if (box->text().isEmpty()) {
        // Hidden first: setting the column runs the preview again, which shows the lamp when
        // the new column has text. The energy column cannot go below 1.
        lamp->hide();
        col->setValue(0);
        return;
    }
    lamp->SetIndicate(!IsNumberText(box->text()));
    lamp->show();
}

void TImportDialog::UpdatePreview() {
    if (!isVisible()) return;
    const int n = std::min<int>(seLine->value(), int(FLines.size()));
    const QString sample = n >= 1 ? FLines.at(n - 1) : QString();
    for (QLineEdit* e : {edTm, edAdr, edEn, edSp}) e->clear();

    const char16_t del = NDel.unicode(), quote = NQuote.unicode();
    std::u16string scratch;
    TView<char16_t> rest = View(sample);
    for (int col = 1; !rest.empty(); ++col) {
        const TView<char16_t> f =
            quote != 0 ? NextQuotedField(rest, del, quote, scratch) : NextField(rest, del);
        if (f.empty()) continue;
        const QString text = ToQString(f.substr(0, ShownFieldChars));
        if (col == seTmCol->value()) edTm->setText(text);
        if (col == seAdrCol->value()) edAdr->setText(text);
        if (col == seEnCol->value()) edEn->setText(text);
        if (col == seSpCol->value()) edSp->setText(text);
    }

    int32_t adr = 0;
    if (StrToIntView(View(edAdr->text()), adr)) {
        // Sensors from 9 on are gas or water meters.
        laDelta->setText(adr < 9 ? QStringLiteral("Energie") : QStringLiteral("Verbrauch"));
        laGesamt->setText(adr < 9 ? QStringLiteral("Spitze") : QString::fromUtf8("Zählerstand"));
    }
    TestColumn(edAdr, seAdrCol, siAdr);
    TestColumn(edEn, seEnCol, siEn);
    TestColumn(edSp, seSpCol, siSp);
}
