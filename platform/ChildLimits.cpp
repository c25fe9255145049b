// Limits of a child process: POSIX resource limits, or a Windows job object.
#include "ChildLimits.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/resource.h>
#endif

#ifdef _WIN32

struct TChildLimits::TState {
    HANDLE Job = nullptr;
    PROCESS_INFORMATION* Info = nullptr; // QProcess's own, filled by CreateProcess
};

TChildLimits::TChildLimits(int64_t memoryBytes, int cpuSeconds)
    : FMemory(memoryBytes), FCpuSeconds(cpuSeconds), FState(std::make_unique<TState>()) {}

TChildLimits::~TChildLimits() {
    // The job kills what is still in it when its last handle closes.
    if (FState->Job) CloseHandle(FState->Job);
}

void TChildLimits::Prepare(QProcess& child) {
    TState* state = FState.get();
    // Suspended, so that the child runs no instruction before it is in the job.
    child.setCreateProcessArgumentsModifier([state](QProcess::CreateProcessArguments* args) {
        args->flags |= CREATE_SUSPENDED;
        state->Info = args->processInformation;
    });
}

bool TChildLimits::Started(QProcess& child) {
    TState& s = *FState;
    if (!s.Info || !s.Info->hProcess) return true; // not started: QProcess reports it
    if (!s.Job) s.Job = CreateJobObjectW(nullptr, nullptr);
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags =
        JOB_OBJECT_LIMIT_PROCESS_MEMORY | JOB_OBJECT_LIMIT_PROCESS_TIME |
        JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE | JOB_OBJECT_LIMIT_DIE_ON_UNHANDLED_EXCEPTION;
    limits.BasicLimitInformation.PerProcessUserTimeLimit.QuadPart =
        LONGLONG(FCpuSeconds) * 10'000'000; // 100 ns steps
    limits.ProcessMemoryLimit = SIZE_T(FMemory);
    const bool ok =
        s.Job &&
        SetInformationJobObject(s.Job, JobObjectExtendedLimitInformation, &limits, sizeof limits) &&
        AssignProcessToJobObject(s.Job, s.Info->hProcess);
    if (!ok) {
        TerminateProcess(s.Info->hProcess, 1);
        ResumeThread(s.Info->hThread);
        child.waitForFinished(5000);
        return false;
    }
    ResumeThread(s.Info->hThread);
    return true;
}

#else

struct TChildLimits::TState {};

TChildLimits::TChildLimits(int64_t memoryBytes, int cpuSeconds)
    : FMemory(memoryBytes), FCpuSeconds(cpuSeconds) {}

TChildLimits::~TChildLimits() = default;

void TChildLimits::Prepare(QProcess& child) {
    const rlim_t memory = rlim_t(FMemory);
    const rlim_t cpuSeconds = rlim_t(FCpuSeconds);
    child.setChildProcessModifier([memory, cpuSeconds] {
        // Only async-signal-safe calls here: this runs between fork and exec.
        const rlimit mem{memory, memory};
        setrlimit(RLIMIT_AS, &mem);
        const rlimit cpu{cpuSeconds, cpuSeconds};
        setrlimit(RLIMIT_CPU, &cpu);
        const rlimit core{0, 0};
        setrlimit(RLIMIT_CORE, &core);
    });
}

bool TChildLimits::Started(QProcess&) {
    return true;
}

#endif
