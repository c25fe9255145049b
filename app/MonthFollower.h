#pragma once
// Follows the month file on display: says when it changed on disk (a recorder, the tool, a
// second window wrote it), and ticks every few seconds so that a range ending now can move
// along with the clock.
#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>

class TMonthFollower : public QObject {
    Q_OBJECT
public:
    explicit TMonthFollower(QObject* parent = nullptr);
    // The file to follow; its folder is watched too, since a save replaces the file.
    void Follow(const QString& fileName);

    // Changes that come together are reported once, after this quiet time.
    static constexpr int kSettleMs = 250;
    static constexpr int kTickMs = 20 * 1000;

Q_SIGNALS:
    void Changed();
    void Tick();

private:
    void Touched();
    QFileSystemWatcher FWatcher;
    QTimer FSettle, FMinute;
    QString FFile;
};
