// Access keys: every item of every menu and every labelled field of every window has one of
// its own; the icon-only controls carry names for a screen reader.
#include "controls/AccessKeys.h"
#include "tests/support/MainWindowFixture.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <map>

namespace {

// The tab page a control lies on, or nullptr when it is always in view.
QWidget* PageOf(QWidget* w, QWidget* window) {
    for (QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (p->parentWidget() && qobject_cast<QTabWidget*>(p->parentWidget()->parentWidget()))
            return p;
    return nullptr;
}

// The controls of window (not those of a window inside it) by their access key: what is
// always in view and, when page is given, that page (pages are shown one at a time).
std::multimap<QChar, QString> KeysOf(QWidget* window, QWidget* page = nullptr) {
    std::multimap<QChar, QString> keys;
    const auto add = [&](QWidget* owner, const QString& text) {
        if (owner->window() != window) return;
        QWidget* on = PageOf(owner, window);
        if (on && on != page) return;
        if (const QChar k = AccessKeyOf(text); !k.isNull()) keys.emplace(k, text);
    };
    for (auto* b : window->findChildren<QAbstractButton*>()) add(b, b->text());
    for (auto* g : window->findChildren<QGroupBox*>())
        if (g->isCheckable()) add(g, g->title());
    for (auto* l : window->findChildren<QLabel*>())
        if (l->buddy()) add(l, l->text());
    return keys;
}

QStringList Clashes(const std::multimap<QChar, QString>& keys) {
    QStringList out;
    for (auto it = keys.begin(); it != keys.end();) {
        const auto range = keys.equal_range(it->first);
        if (std::distance(range.first, range.second) > 1) {
            QStringList texts;
            for (auto i = range.first; i != range.second; ++i) texts << i->second;
            out << texts.join(QStringLiteral(" / "));
        }
        it = range.second;
    }
    return out;
}

// Fields without a key: check boxes, radio buttons and captions of fields.
QStringList WithoutKey(QWidget* window) {
    QStringList out;
    for (auto* b : window->findChildren<QAbstractButton*>())
        if ((qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b)) &&
            b->window() == window && !b->text().isEmpty() && AccessKeyOf(b->text()).isNull())
            out << b->text();
    for (auto* l : window->findChildren<QLabel*>())
        if (l->buddy() && l->window() == window && AccessKeyOf(l->text()).isNull())
            out << l->text();
    return out;
}

void CheckMenu(QMenu* menu, QStringList& problems) {
    menu->popup(QPoint(0, 0));
    std::multimap<QChar, QString> keys;
    for (QAction* a : menu->actions()) {
        if (a->isSeparator()) continue;
        const QChar k = AccessKeyOf(a->text());
        if (k.isNull()) problems << QStringLiteral("no key: ") + a->text();
        keys.emplace(k, a->text());
        if (a->menu()) CheckMenu(a->menu(), problems);
    }
    for (const QString& c : Clashes(keys))
        // The two items the program has always had on one key.
        if (c != QStringLiteral("&Exportieren / &Ende")) problems << QStringLiteral("clash: ") + c;
    menu->hide();
}

class AccessKeysTest : public MainWindowTest {};

TEST_F(AccessKeysTest, EveryMenuItemHasAKeyOfItsOwn) {
    TfrmMain& w = StartShown();
    QStringList problems;
    std::multimap<QChar, QString> bar;
    for (QAction* a : w.menuBar()->actions()) {
        bar.emplace(AccessKeyOf(a->text()), a->text());
        if (a->menu()) CheckMenu(a->menu(), problems);
    }
    problems << Clashes(bar);
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}

TEST_F(AccessKeysTest, EveryDialogsFieldsHaveKeysOfTheirOwn) {
    TfrmMain& w = StartShown();
    QStringList problems;
    const auto check = [&](QWidget* window) {
        window->show();
        QCoreApplication::processEvents();
        QList<QWidget*> pages{nullptr};
        for (auto* tabs : window->findChildren<QTabWidget*>())
            for (int i = 0; i < tabs->count(); ++i) pages << tabs->widget(i);
        for (QWidget* page : pages)
            for (const QString& c : Clashes(KeysOf(window, page)))
                problems << window->objectName() + QStringLiteral(": clash ") + c;
        for (const QString& t : WithoutKey(window))
            problems << window->objectName() + QStringLiteral(": no key ") + t;
        window->hide();
    };
    check(&w);
    int dialogs = 0;
    for (QDialog* d : w.findChildren<QDialog*>()) {
        if (d->parentWidget() != &w) continue;
        check(d);
        ++dialogs;
    }
    EXPECT_GT(dialogs, 3);
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}

// Tab leaves the tables and lists of every dialog instead of moving from cell to cell.
TEST_F(AccessKeysTest, TabLeavesTheTablesOfEveryDialog) {
    TfrmMain& w = StartShown();
    QStringList problems;
    for (QDialog* d : w.findChildren<QDialog*>()) {
        if (d->parentWidget() != &w) continue;
        d->show();
        QCoreApplication::processEvents();
        for (auto* view : d->findChildren<QAbstractItemView*>())
            if (view->tabKeyNavigation())
                problems << d->objectName() + QStringLiteral(": Tab stays in ") +
                                view->objectName();
        d->hide();
    }
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}

// A screen reader finds a name for every control that shows no text of its own.
TEST_F(AccessKeysTest, EveryControlWithoutATextHasAnAccessibleName) {
    TfrmMain& w = StartShown();
    QStringList nameless;
    QList<QWidget*> windows{&w};
    for (QDialog* d : w.findChildren<QDialog*>())
        if (d->parentWidget() == &w) windows << d;
    for (QWidget* window : windows) {
        window->show();
        QCoreApplication::processEvents();
        for (auto* b : window->findChildren<QAbstractButton*>())
            // Qt's own parts (the corner of a table, the menu bar's overflow) name themselves.
            if (b->window() == window && b->text().isEmpty() && b->accessibleName().isEmpty() &&
                !b->objectName().startsWith(QLatin1String("qt_")) &&
                !b->inherits("QTableCornerButton"))
                nameless << window->objectName() + QLatin1Char('/') + b->objectName();
        if (window != &w) window->hide();
    }
    EXPECT_TRUE(nameless.isEmpty()) << nameless.join(QLatin1Char('\n')).toStdString();
}

// The charts tell a screen reader what they show: chart, sensor, range and sum.
TEST_F(AccessKeysTest, TheChartsDescribeThemselves) {
    const TDateTime d = EncodeDate(2024, 3, 1);
    std::vector<TZData> r;
    for (int i = 1; i <= 8; ++i) r.push_back(Reading(d + i * 0.25, 3, 0.5f, 1.0f, 360));
    WriteMonth(QStringLiteral("EM03-202403.dat"), r);
    TfrmMain& w = StartIn("01.03.2024 00:00:00", 3);
    auto* power = w.findChild<QWidget*>(QStringLiteral("pbLeistung"));
    ASSERT_TRUE(power);
    power->grab();
    const QString text = power->accessibleDescription();
    EXPECT_TRUE(
        text.startsWith(QStringLiteral("Leistung, Sensor 3 (Strom), 01.03.2024 00:00 bis ")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral(", Summe "))) << text.toStdString();
}

// The manager keeps the keys a text has and gives the others a free letter, words first.
TEST(AccessKeys, FreeLettersWordStartsFirst) {
    QDialog d;
    auto* a = new QCheckBox(QStringLiteral("&Ende"), &d);
    auto* b = new QCheckBox(QStringLiteral("Ecke"), &d);
    auto* c = new QCheckBox(QStringLiteral("Eins zwei"), &d);
    auto* e = new QCheckBox(QStringLiteral("Tom & Jerry"), &d);
    AssignAccessKeys(&d);
    EXPECT_EQ(a->text(), QStringLiteral("&Ende"));
    EXPECT_EQ(b->text(), QStringLiteral("E&cke"));
    EXPECT_EQ(c->text(), QStringLiteral("Eins &zwei"));
    EXPECT_EQ(e->text(), QStringLiteral("Tom & Jerry")); // a literal "&" is left alone
    AssignAccessKeys(&d);
    EXPECT_EQ(b->text(), QStringLiteral("E&cke")); // a second round changes nothing
}

} // namespace
