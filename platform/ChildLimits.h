#pragma once
// Limits of a child process started through QProcess: its memory and CPU time, no core dump,
// and on Windows a job object that ends the child with the program.
#include <QProcess>
#include <cstdint>
#include <memory>

class TChildLimits {
public:
    TChildLimits(int64_t memoryBytes, int cpuSeconds);
    ~TChildLimits();
    TChildLimits(const TChildLimits&) = delete;
    TChildLimits& operator=(const TChildLimits&) = delete;

    // Before child.start(): the limits apply from the child's first instruction on.
    void Prepare(QProcess& child);
    // After child.start() returned; false when the limits could not be put on the child (it is
    // killed then).
    bool Started(QProcess& child);

private:
    struct TState;
    int64_t FMemory;
    int FCpuSeconds;
    std::unique_ptr<TState> FState;
};
