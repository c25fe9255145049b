// The test helpers' system forms on Windows: exclusive opens, attributes, a helper process.
#include "tests/support/SystemSupport.h"

#include <QDir>
#include <QProcessEnvironment>
#include <QThread>

#include <cstdio>
#include <string>
#include <windows.h>

namespace testutil {

namespace {

std::wstring Native(const QString& path) {
    return QDir::toNativeSeparators(path).toStdWString();
}

// Takes the thread's last error code, so it must follow the failing call before another Windows
// call replaces it.
QString LastError(const char* what) {
    return QString::fromUtf8(what) + QStringLiteral(": error ") +
           QString::number(qulonglong(GetLastError()));
}

// The same name stands as a wide literal in TLockHolder, which sets the variable; the two must
// stay equal or the child would run the tests instead of holding the lock.
const char kHoldLock[] = "STROVIA_TEST_HOLD_LOCK";

} // namespace

QString MakeFifo(const QString&) {
    return QStringLiteral("Windows has no FIFO in a folder (its named pipes live apart)");
}

TUnreadableFile::TUnreadableFile(const QString& path) {
    // Share mode 0 refuses every other open for reading or writing while this handle lives.
    // CREATE_ALWAYS empties a file that already exists at path.
    const HANDLE h = CreateFileW(Native(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                 CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        FUnavailable = LastError("CreateFileW");
    else
        FHandle = intptr_t(h);
}

TUnreadableFile::~TUnreadableFile() {
    // -1 is the value of INVALID_HANDLE_VALUE, so it marks that no file was opened.
    if (FHandle != -1) CloseHandle(HANDLE(FHandle));
}

QString SetAge(const QString& path, int seconds) {
    // Asks only for the right to change attributes and shares everything, so a file open elsewhere
    // is less likely to refuse. The backup flag is needed to open a folder, the reparse flag to
    // reach a link itself and not its target.
    const HANDLE h =
        CreateFileW(Native(path).c_str(), FILE_WRITE_ATTRIBUTES,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                    FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE) return LastError("CreateFileW");
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER t;
    t.LowPart = now.dwLowDateTime;
    t.HighPart = now.dwHighDateTime;
    // The two halves are joined to 64 bits so that the subtraction borrows correctly. One hour is
    // 3600 * 10000000 = 36000000000 units.
    t.QuadPart -= ULONGLONG(seconds) * 10000000ULL; // 100 ns units
    FILETIME then{t.LowPart, t.HighPart};
    // The null pointer leaves the creation time as it is; access and modification time both become
    // then.
    const bool ok = SetFileTime(h, nullptr, &then, &then);
    const QString why = ok ? QString() : LastError("SetFileTime");
    CloseHandle(h);
    return why;
}

bool PermissionsApply() {
    return false;
}

QString SetUndeletable(const QString& path, bool on) {
    const std::wstring name = Native(path);
    const DWORD a = GetFileAttributesW(name.c_str());
    if (a == INVALID_FILE_ATTRIBUTES) return LastError("GetFileAttributesW");
    // Changes the read-only bit alone and keeps the other attributes, such as hidden.
    const DWORD b = on ? a | FILE_ATTRIBUTE_READONLY : a & ~DWORD(FILE_ATTRIBUTE_READONLY);
    return SetFileAttributesW(name.c_str(), b) ? QString() : LastError("SetFileAttributesW");
}

QString MountAt(const QString&, const QString&, bool) {
    return QStringLiteral("Windows mounts a volume in a folder only as an administrator");
}

void UnmountAt(const QString&) {}

TFileSizeLimit::TFileSizeLimit(int64_t) {
    FUnavailable = QStringLiteral("Windows has no limit of a process's file size");
}

TFileSizeLimit::~TFileSizeLimit() = default;

TPseudoTerminal::TPseudoTerminal() {
    FUnavailable = QStringLiteral("Windows has no pseudo terminal to open as a serial port "
                                  "(a virtual COM port needs a driver)");
}

TPseudoTerminal::~TPseudoTerminal() = default;

bool TPseudoTerminal::Write(const QByteArray&) {
    return false;
}

QByteArray TPseudoTerminal::Read() {
    return QByteArray();
}

int TPseudoTerminal::Pending() const {
    return 0;
}

// The holder is this test executable started again in the lock-holding role.
TLockHolder::TLockHolder(const QString& file, uint64_t offset) {
    wchar_t self[MAX_PATH];
    if (GetModuleFileNameW(nullptr, self, MAX_PATH) == 0) return;
    // TRUE makes both pipe handles inheritable, which the child needs for its standard output. The
    // read end is taken out again below, as it belongs to this process only.
    SECURITY_ATTRIBUTES sa{sizeof(sa), nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &sa, 0)) return;
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    // The offset comes first because digits never contain the bar: offset 4096 and C:/t/a.db give
    // "4096|C:/t/a.db", which RunHelperRole splits at the first bar.
    const QString role = QString::number(offset) + QLatin1Char('|') + file;
    // The child gets a copy of this process's environment, so the variable is set just for the
    // start and removed right after it. Left in place, it would put later child processes of this
    // executable into the same role.
    SetEnvironmentVariableW(L"STROVIA_TEST_HOLD_LOCK", role.toStdWString().c_str());
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    si.hStdOutput = writeEnd;
    si.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION pi{};
    // CreateProcessW may write into the command line, hence a string of its own; the quotes keep a
    // path with spaces together as one argument.
    std::wstring cmd = L"\"" + std::wstring(self) + L"\"";
    const bool started =
        CreateProcessW(self, cmd.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi);
    SetEnvironmentVariableW(L"STROVIA_TEST_HOLD_LOCK", nullptr);
    // With this copy closed, the child holds the write end, and ReadFile below fails instead of
    // waiting forever if the child ends without reporting.
    CloseHandle(writeEnd);
    if (started) {
        CloseHandle(pi.hThread);
        FProcess = intptr_t(pi.hProcess);
        char c = 0;
        DWORD got = 0;
        // Waits for the child's single byte, so the outcome of the lock is known when the
        // constructor returns.
        FHeld = ReadFile(readEnd, &c, 1, &got, nullptr) && got == 1 && c == '1';
    }
    CloseHandle(readEnd);
}

TLockHolder::~TLockHolder() {
    Kill();
}

void TLockHolder::Kill() {
    if (FProcess == -1) return;
    // TerminateProcess only starts the ending; the wait below makes sure the process is gone
    // before the test goes on.
    TerminateProcess(HANDLE(FProcess), 9);
    WaitForSingleObject(HANDLE(FProcess), INFINITE);
    CloseHandle(HANDLE(FProcess));
    FProcess = -1;
}

// The lock-holding role: LockFileEx on the byte, '1' on standard output once it is held, then
// waiting to be killed.
int RunHelperRole() {
    const QString role = qEnvironmentVariable(kHoldLock);
    // Without the variable this is an ordinary test run, and -1 lets RunTests carry on.
    if (role.isEmpty()) return -1;
    const qsizetype bar = role.indexOf(QLatin1Char('|'));
    const uint64_t offset = role.left(bar).toULongLong();
    const HANDLE h = CreateFileW(Native(role.mid(bar + 1)).c_str(), GENERIC_READ | GENERIC_WRITE,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    OVERLAPPED o{};
    // The 64-bit offset is split into two halves: 0x100000005 gives Offset 5 and OffsetHigh 1.
    o.Offset = DWORD(offset & 0xffffffffu);
    o.OffsetHigh = DWORD(offset >> 32);
    const bool held =
        h != INVALID_HANDLE_VALUE &&
        LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &o);
    std::fputc(held ? '1' : '0', stdout);
    // Output to a pipe is buffered; without the flush the byte would stay here while the parent
    // waits for it.
    std::fflush(stdout);
    // Never returns: the handle, and with it the lock, stays open until Kill ends the process.
    for (;;) QThread::sleep(3600);
}

} // namespace testutil
