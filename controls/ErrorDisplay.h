#pragma once
// The standard exception display, and the edge at which handlers hand their exceptions to it.
// Qt does not let exceptions pass through its event dispatch, so a handler that may raise (an
// overridden event handler, a slot or lambda connected to a signal) runs its body through
// ShowingErrors: what it raises is shown there and the handler returns normally. The
// application's notify uses the same display for anything that escapes nonetheless.
#include <QString>
#include <exception>
#include <utility>

// The message in an error box titled with the application title.
void ShowException(const std::exception& e);
void ShowExceptionMessage(const QString& message);
// What is shown for an exception that is no std::exception.
void ShowUnknownException();

// Runs body; an exception it raises is shown and swallowed. True when body completed.
template <class F> bool ShowingErrors(F&& body) {
    try {
        std::forward<F>(body)();
        return true;
    } catch (const std::exception& e) {
        ShowException(e);
    } catch (...) {
        ShowUnknownException();
    }
    return false;
}
