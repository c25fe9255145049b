#pragma once
// Follows the month file on display: says when it changed on disk (a recorder, the tool, a
// second window wrote it), and ticks once a minute so that a range ending now can move along.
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

Q_SIGNALS:
    void Changed();
    void Minute();

private:
    void Touched();
    QFileSystemWatcher FWatcher;
    QTimer FSettle, FMinute;
    QString FFile;
};
