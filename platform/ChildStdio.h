#pragma once
// What a small child program (the Access reader) needs from the system, without Qt: its
// standard output in binary mode, its arguments as UTF-8, and a file name the C library opens.
// On Windows the C library speaks the ANSI code page and writes text mode by default.
#include <string>
#include <vector>

#ifdef _WIN32
#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <windows.h>

// Needs the types of windows.h.
#include <shellapi.h>
#endif

namespace childstdio {

// Every 0x0A stays one byte (Windows would write CR LF in text mode).
inline void SetBinaryStdout() {
#ifdef _WIN32
    _setmode(_fileno(stdout), _O_BINARY);
#endif
}

// Standard input, output and error in binary mode: the bytes a tool reads and writes (CSV
// with its own CR LF, PNG, a file given as "-") pass unchanged, and 0x1A does not end input.
inline void SetBinaryStdio() {
#ifdef _WIN32
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#endif
}

#ifdef _WIN32
inline std::string Utf8(const wchar_t* w, int n = -1) {
    const int len = WideCharToMultiByte(CP_UTF8, 0, w, n, nullptr, 0, nullptr, nullptr);
    std::string s(size_t(len > 0 ? len : 0), '\0');
    if (len > 0) WideCharToMultiByte(CP_UTF8, 0, w, n, s.data(), len, nullptr, nullptr);
    if (n < 0 && !s.empty()) s.pop_back(); // the terminating zero
    return s;
}

inline std::wstring Wide(const std::string& s) {
    const int len = MultiByteToWideChar(CP_UTF8, 0, s.data(), int(s.size()), nullptr, 0);
    std::wstring w(size_t(len > 0 ? len : 0), L'\0');
    if (len > 0) MultiByteToWideChar(CP_UTF8, 0, s.data(), int(s.size()), w.data(), len);
    return w;
}
#endif

// The arguments as UTF-8, whatever the ANSI code page.
inline std::vector<std::string> Utf8Arguments(int argc, char** argv) {
    std::vector<std::string> out;
#ifdef _WIN32
    int n = 0;
    if (wchar_t** w = CommandLineToArgvW(GetCommandLineW(), &n)) {
        for (int i = 0; i < n; ++i) out.push_back(Utf8(w[i]));
        LocalFree(w);
        return out;
    }
#endif
    for (int i = 0; i < argc; ++i) out.emplace_back(argv[i]);
    return out;
}

// A name of the file (given in UTF-8) that fopen and open take: on Windows its short form,
// whose characters all are in every code page, when the long one is not.
inline std::string OpenableFileName(const std::string& utf8) {
#ifdef _WIN32
    const std::wstring w = Wide(utf8);
    BOOL lossy = FALSE;
    const int len = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, w.c_str(), -1, nullptr, 0,
                                        nullptr, &lossy);
    if (!lossy && len > 0) {
        std::string ansi(size_t(len), '\0');
        WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, w.c_str(), -1, ansi.data(), len, nullptr,
                            nullptr);
        ansi.pop_back();
        return ansi;
    }
    std::wstring shortName(MAX_PATH * 4, L'\0');
    const DWORD n = GetShortPathNameW(w.c_str(), shortName.data(), DWORD(shortName.size()));
    if (n > 0 && n < shortName.size()) {
        shortName.resize(n);
        std::string ansi(shortName.size() * 2 + 1, '\0');
        const int m = WideCharToMultiByte(CP_ACP, 0, shortName.c_str(), -1, ansi.data(),
                                          int(ansi.size()), nullptr, nullptr);
        if (m > 0) {
            ansi.resize(size_t(m - 1));
            return ansi;
        }
    }
#endif
    return utf8;
}

} // namespace childstdio
