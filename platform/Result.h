#pragma once
// The outcome of an operation that can fail: a value, or a German message ready to be shown to
// the user as it stands (it names the file or the input concerned).
//
// It never holds an error code to be worded later, never logs, never shows anything itself:
// the caller decides whether the message goes to a dialog, to standard error or into a summary.
// Real outcomes that are not failures (a merge that found its data already there) stay enums.
// A failure also carries the status a program ending on it exits with; only the command-line
// tool reads it.
#include <QString>

#include <optional>
#include <utility>

// The error half, so that a function can say `return TError{msg};` whatever its value type.
struct TError {
    QString Message;
    int ExitCode = 1;
};

template <class T = void> class [[nodiscard]] TResult {
public:
    TResult(T value) : value_(std::move(value)) {}
    TResult(TError error) : error_(std::move(error.Message)), exitCode_(error.ExitCode) {}

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }

    const T& value() const& { return *value_; }
    T& value() & { return *value_; }
    // By value, so that a loop over a temporary result's value does not outlive it.
    T value() && { return std::move(*value_); }
    const T* operator->() const { return &*value_; }
    T* operator->() { return &*value_; }

    // Empty when ok().
    const QString& error() const { return error_; }
    // 0 when ok().
    int exitCode() const { return exitCode_; }
    // The failure as it stands, to be passed on as another type's.
    TError failure() const { return TError{error_, exitCode_}; }

private:
    std::optional<T> value_;
    QString error_;
    int exitCode_ = 0;
};

template <> class [[nodiscard]] TResult<void> {
public:
    TResult() = default;
    TResult(TError error)
        : ok_(false), error_(std::move(error.Message)), exitCode_(error.ExitCode) {}

    bool ok() const { return ok_; }
    explicit operator bool() const { return ok_; }
    const QString& error() const { return error_; }
    int exitCode() const { return exitCode_; }
    TError failure() const { return TError{error_, exitCode_}; }

private:
    bool ok_ = true;
    QString error_;
    int exitCode_ = 0;
};

using TStatus = TResult<void>;
