#pragma once
// Shared set-up of the database tests: the reader child from this build, and small files.
#include "platform/MdbReader.h"
#include "platform/ProgramFolder.h"
#include "tests/support/JetDatabase.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

inline void UseBuiltReader() {
    SetMdbReaderProgram(ExecutableFileName(QStringLiteral(STROVIA_BINARY_DIR "/strovia-mdbread")));
}

inline QString WriteDb(const QTemporaryDir& dir, const QString& name,
                       const std::vector<jetdb::TTable>& tables) {
    const QString path = dir.filePath(name);
    EXPECT_TRUE(jetdb::WriteDatabase(path, tables));
    return path;
}
