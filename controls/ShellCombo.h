#pragma once
// Folder combo box of the file chooser: the root folder (level 0), its sub-folders (level 1)
// and the way down to the current folder, each entry indented by its level.
#include <QComboBox>

class TShellComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TShellComboBox(QWidget* parent = nullptr);

    QString Root() const { return FRoot; }
    // Sets the root and shows its folder as the current entry.
    void SetRoot(const QString& root);
    // The current folder, "" when there is none.
    QString Path() const;
    bool SetPath(const QString& path);
    // Both in one step: a single change.
    bool SetRootPath(const QString& root, const QString& path);
    // Level of the current folder below the root folder, -1 without one.
    int Level() const;
    QString PathOfIndex(int index) const;
    int LevelOfIndex(int index) const;
    void SetShowHidden(bool hidden) { FHidden = hidden; }
    // Builds the entries afresh around the current folder.
    void Refresh();

Q_SIGNALS:
    // Every change of the current folder, by the user or by the program.
    void Changed();

private:
    void Fill(const QString& current);

    QString FRoot;
    QString FRootFolder;
    bool FHidden = false;
    bool FFilling = false;
};
