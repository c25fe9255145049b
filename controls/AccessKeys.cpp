// Giving out access keys to the labelled fields of windows and the items of menus.
#include "controls/AccessKeys.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <algorithm>
#include <functional>
#include <vector>

namespace {

// The positions of a text's letters in the order they are tried: the start of a word first.
std::vector<int> Candidates(const QString& text) {
    std::vector<int> order;
    for (int i = 0; i < text.size(); ++i)
        if (text[i].isLetterOrNumber() && (i == 0 || !text[i - 1].isLetterOrNumber()))
            order.push_back(i);
    for (int i = 0; i < text.size(); ++i)
        if (text[i].isLetterOrNumber() && std::find(order.begin(), order.end(), i) == order.end())
            order.push_back(i);
    return order;
}

// One key per text where any assignment allows it (a bipartite matching by augmenting paths,
// each text trying its letters in order), none of them in taken: the position of the key in
// each text, or -1.
std::vector<int> MatchKeys(const std::vector<QString>& texts, const QSet<QChar>& taken) {
    std::vector<std::vector<int>> cand(texts.size());
    for (size_t i = 0; i < texts.size(); ++i) cand[i] = Candidates(texts[i]);
    QHash<QChar, int> owner; // key -> text
    std::vector<int> at(texts.size(), -1);
    std::function<bool(int, QSet<QChar>&)> place = [&](int t, QSet<QChar>& seen) {
        for (const int pos : cand[size_t(t)]) {
            const QChar k = texts[size_t(t)][pos].toLower();
            if (taken.contains(k) || seen.contains(k)) continue;
            seen.insert(k);
            const auto o = owner.constFind(k);
            if (o == owner.constEnd() || place(*o, seen)) {
                owner[k] = t;
                at[size_t(t)] = pos;
                return true;
            }
        }
        return false;
    };
    for (int t = 0; t < int(texts.size()); ++t) {
        QSet<QChar> seen;
        place(t, seen);
    }
    return at;
}

QString Marked(const QString& text, int pos) {
    return pos < 0 ? text : text.left(pos) + QLatin1Char('&') + text.mid(pos);
}

// A text the manager may change: not empty, without an "&" of its own (a literal one or a key).
bool Open(const QString& text) {
    return !text.isEmpty() && !text.contains(QLatin1Char('&'));
}

// The field a caption label stands before in its layout.
QWidget* FieldAfter(QLabel* label) {
    QWidget* parent = label->parentWidget();
    if (!parent || !parent->layout()) return nullptr;
    const auto focusable = [](QWidget* w) {
        return w && w->focusPolicy() != Qt::NoFocus && !w->isHidden();
    };
    QWidget* found = nullptr;
    const std::function<bool(QLayout*)> search = [&](QLayout* layout) -> bool {
        if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
            const int at = grid->indexOf(label);
            if (at >= 0) {
                int row, col, rs, cs;
                grid->getItemPosition(at, &row, &col, &rs, &cs);
                if (QLayoutItem* next = grid->itemAtPosition(row, col + cs))
                    if (focusable(next->widget())) found = next->widget();
                return true;
            }
        }
        for (int i = 0; i < layout->count(); ++i) {
            QLayoutItem* item = layout->itemAt(i);
            if (item->widget() == label) {
                for (int j = i + 1; j < layout->count(); ++j) {
                    QWidget* w = layout->itemAt(j)->widget();
                    if (focusable(w)) {
                        found = w;
                        break;
                    }
                    if (w) break; // another label or a picture first: no field of this caption
                }
                return true;
            }
            if (item->layout() && search(item->layout())) return true;
        }
        return false;
    };
    search(parent->layout());
    return found;
}

} // namespace

QChar AccessKeyOf(const QString& text) {
    for (int i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&')) continue;
        if (text[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return text[i + 1].toLower();
    }
    return QChar();
}

namespace {

// The page of a tab widget that w lies on, or nullptr: the pages show one at a time, so their
// controls may share keys with each other but not with what stays in view.
QWidget* PageOf(QWidget* w, QWidget* window) {
    for (QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (p->parentWidget() && qobject_cast<QTabWidget*>(p->parentWidget()->parentWidget()))
            return p;
    return nullptr;
}

struct TItem {
    QWidget* Owner;
    std::function<QString()> Get;
    std::function<void(const QString&)> Set;
    int Letters;
};

int Letters(const QString& t) {
    QSet<QChar> l;
    for (const QChar c : t)
        if (c.isLetterOrNumber()) l.insert(c.toLower());
    return int(l.size());
}

} // namespace

void AssignAccessKeys(QWidget* window) {
    // Keys already given, per page (nullptr: what is always in view).
    QHash<QWidget*, QSet<QChar>> used;
    const auto reserve = [&](QWidget* owner, const QString& text) {
        if (owner->window() != window) return;
        if (const QChar k = AccessKeyOf(text); !k.isNull()) used[PageOf(owner, window)].insert(k);
    };
    for (auto* b : window->findChildren<QAbstractButton*>()) reserve(b, b->text());
    for (auto* g : window->findChildren<QGroupBox*>()) reserve(g, g->title());
    for (auto* t : window->findChildren<QTabBar*>())
        for (int i = 0; i < t->count(); ++i) reserve(t, t->tabText(i));
    for (auto* m : window->findChildren<QMenuBar*>())
        for (QAction* a : m->actions()) reserve(m, a->text());
    const QList<QLabel*> labels = window->findChildren<QLabel*>();
    for (auto* l : labels) reserve(l, l->text());

    std::vector<TItem> items;
    for (QLabel* l : labels) {
        if (l->window() != window || !Open(l->text()) || l->textFormat() == Qt::RichText ||
            l->wordWrap())
            continue;
        if (!l->buddy()) {
            if (!l->text().trimmed().endsWith(QLatin1Char(':'))) continue;
            if (QWidget* field = FieldAfter(l)) l->setBuddy(field);
        }
        if (!l->buddy()) continue;
        items.push_back({l, [l] { return l->text(); }, [l](const QString& t) { l->setText(t); },
                         Letters(l->text())});
    }
    for (auto* b : window->findChildren<QAbstractButton*>()) {
        if (b->window() != window ||
            !(qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b)) || !Open(b->text()))
            continue;
        items.push_back({b, [b] { return b->text(); }, [b](const QString& t) { b->setText(t); },
                         Letters(b->text())});
    }
    // Fields with fewer letters choose first, so that a short text ("Gas") keeps a letter near
    // its start; among equals the order of creation holds. What is always in view goes before
    // the pages, whose keys must not clash with it.
    std::stable_sort(items.begin(), items.end(),
                     [](const TItem& a, const TItem& b) { return a.Letters < b.Letters; });
    QList<QWidget*> groups{nullptr};
    for (const TItem& item : items)
        if (QWidget* page = PageOf(item.Owner, window); page && !groups.contains(page))
            groups << page;
    for (QWidget* group : groups) {
        std::vector<const TItem*> mine;
        std::vector<QString> texts;
        for (const TItem& item : items)
            if (PageOf(item.Owner, window) == group) {
                mine.push_back(&item);
                texts.push_back(item.Get());
            }
        const QSet<QChar> taken = group ? used[nullptr] + used[group] : used[nullptr];
        const std::vector<int> at = MatchKeys(texts, taken);
        for (size_t i = 0; i < mine.size(); ++i) {
            mine[i]->Set(Marked(texts[i], at[i]));
            if (at[i] >= 0) used[group].insert(texts[i][at[i]].toLower());
        }
    }
}

void AssignMenuAccessKeys(QMenu* menu) {
    QSet<QChar> taken;
    std::vector<QAction*> open;
    std::vector<QString> texts;
    for (QAction* a : menu->actions()) {
        if (const QChar k = AccessKeyOf(a->text()); !k.isNull()) taken.insert(k);
        if (!a->isSeparator() && Open(a->text())) {
            open.push_back(a);
            texts.push_back(a->text());
        }
    }
    const std::vector<int> at = MatchKeys(texts, taken);
    for (size_t i = 0; i < open.size(); ++i) open[i]->setText(Marked(texts[i], at[i]));
}
