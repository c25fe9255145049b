#pragma once
// Deleting a folder tree without ever following a link out of it or entering another disk.
#include <QString>

// Deletes the entries of the folder dir, sub-folders first, and dir itself when removeSelf.
// Links (symbolic links, Windows junctions) are removed as entries; what they point to is never
// touched. A folder on another file system (a mounted disk) is never entered and counts as an
// error. A folder in which a deletion failed stays, and so do the folders above it. Read-only
// entries are made writable first, as the original shell does.
void DeleteFolderTree(const QString& dir, bool removeSelf, int& folders, int& files, int& errors);
