#pragma once
// Shell services in their native forms: special folders, links, deleting into the trash.
#include <QObject>
#include <QString>

// Flags of the original shell's file operations (only FOF_ALLOWUNDO changes anything here:
// there is no progress or confirmation to show).
constexpr unsigned FOF_MULTIDESTFILES = 1;
constexpr unsigned FOF_NOCONFIRMATION = 16;
constexpr unsigned FOF_ALLOWUNDO = 64; // into the trash instead of deleting
constexpr unsigned FOF_SIMPLEPROGRESS = 256;
constexpr unsigned FOF_NOERRORUI = 1024;
constexpr unsigned FOF_NO_CONNECTED_ELEMENTS = 8192;
// Operation codes.
constexpr int FO_MOVE = 1;
constexpr int FO_COPY = 2;
constexpr int FO_DELETE = 3;
// Result codes besides 0 (success).
constexpr int SHELL_FAILED = 1;
constexpr int SHELL_NOT_FOUND = 2;

// 5 documents, 26 configuration folder; "" for other numbers.
QString GetSpecialFolder(int csidl);

// A symbolic link: Target is where it points (made absolute); the other fields stay empty and
// RunAsAdmin false. False when FileName is no link.
bool ReadShellLink(const QString& fileName, QString& target, QString& arguments,
                   QString& workingDir, QString& description, bool& runAsAdmin);

// Moves (1), copies (2) or deletes (3, into the trash with FOF_ALLOWUNDO) Source; for copy
// and move Dest names the new path. Wnd is the owner window (unused: nothing is shown).
int ShellFileOperation(QObject* wnd, const QString& source, const QString& dest, unsigned flags,
                       int operation);
int ShellDeleteItem(QObject* wnd, const QString& path, bool recycle, bool silent);
// As ShellFileOperation for a list of sources separated by zero characters.
int ShellFileOp(QObject* wnd, const QString& source, const QString& dest, unsigned flags,
                int operation, const QString& title);
int ShellDeleteFiles(QObject* wnd, const QString& path, const QString& title, bool recycle,
                     bool silent);

// Moves a file or folder into the user's trash; false (and nothing moved) on failure.
bool MoveToTrash(const QString& path);
