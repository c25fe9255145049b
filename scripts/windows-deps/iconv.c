/* A small iconv on MultiByteToWideChar and WideCharToMultiByte (see iconv.h). One character
   at a time, so that a full output buffer stops at a character's end with E2BIG and an
   invalid input sequence stops before it with EILSEQ, as iconv does. */
#include "iconv.h"

#include <errno.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

/* The Windows identifier for little-endian UTF-16. The system's conversion calls do not accept it,
   so iconv packs and unpacks these units itself. */
enum { kUtf16 = 1200 };

typedef struct {
    UINT From, To;
} TConv;

static int Upper(int c) {
    return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
}

static int Same(const char* a, const char* b) {
    while (*a && *b && Upper((unsigned char)*a) == Upper((unsigned char)*b)) ++a, ++b;
    return *a == 0 && *b == 0;
}

/* Returns 0 for a name it cannot resolve, which iconv_open turns into EINVAL. */
static UINT CodePage(const char* name) {
    if (Same(name, "UTF-8") || Same(name, "UTF8")) return CP_UTF8;
    if (Same(name, "UCS-2LE") || Same(name, "UTF-16LE")) return kUtf16;
    if (Same(name, "ISO-8859-1") || Same(name, "LATIN1")) return 28591;
    const char* digits = NULL;
    if (Upper(name[0]) == 'C' && Upper(name[1]) == 'P') digits = name + 2;
    if (strncmp(name, "WINDOWS-", 8) == 0 || strncmp(name, "windows-", 8) == 0) digits = name + 8;
    if (!digits || !*digits) return 0;
    char* end = NULL;
    const unsigned long cp = strtoul(digits, &end, 10);
    /* The digits must reach the end of the name: "CP1252" gives 1252, but "CP1252//TRANSLIT" gives
       0. */
    return end && *end == 0 && IsValidCodePage((UINT)cp) ? (UINT)cp : 0;
}

iconv_t iconv_open(const char* to, const char* from) {
    const UINT t = CodePage(to), f = CodePage(from);
    if (!t || !f) {
        errno = EINVAL;
        return (iconv_t)-1;
    }
    TConv* c = (TConv*)malloc(sizeof *c);
    if (!c) {
        errno = ENOMEM;
        return (iconv_t)-1;
    }
    c->From = f;
    c->To = t;
    return c;
}

int iconv_close(iconv_t cd) {
    free(cd);
    return 0;
}

/* The length of the next character of the input in code page cp; 0 when it is incomplete. */
static size_t NextLength(UINT cp, const unsigned char* p, size_t left) {
    if (cp == kUtf16) {
        if (left < 2) return 0;
        const unsigned u = p[0] | (p[1] << 8);
        /* A high surrogate needs its second unit, hence four bytes. */
        if (u >= 0xD800 && u < 0xDC00) return left >= 4 ? 4 : 0;
        return 2;
    }
    if (cp == CP_UTF8) {
        /* Judged by the lead byte alone: 0xE2 gives 3. A stray continuation byte counts as 2 and
           is left for the strict conversion to reject. */
        const size_t n = p[0] < 0x80 ? 1 : p[0] >= 0xF0 ? 4 : p[0] >= 0xE0 ? 3 : 2;
        return n <= left ? n : 0;
    }
    if (IsDBCSLeadByteEx(cp, p[0])) return left >= 2 ? 2 : 0;
    return 1;
}

size_t iconv(iconv_t cd, char** in, size_t* inLeft, char** out, size_t* outLeft) {
    if (!in || !*in) return 0; /* reset: no state is kept */
    const TConv* c = (const TConv*)cd;
    /* Without this flag malformed UTF-8 would be replaced silently and not reported. */
    const DWORD strict = c->From == CP_UTF8 ? MB_ERR_INVALID_CHARS : 0;
    while (*inLeft > 0) {
        const unsigned char* p = (const unsigned char*)*in;
        const size_t n = NextLength(c->From, p, *inLeft);
        if (n == 0) {
            /* The input ends inside a character. The pointer stays at its start, so the caller can
               append the rest and call again. */
            errno = EINVAL;
            return (size_t)-1;
        }
        /* Room for a surrogate pair, the most one Unicode character needs in UTF-16. */
        wchar_t w[2];
        int wn;
        if (c->From == kUtf16) {
            wn = (int)(n / 2);
            w[0] = (wchar_t)(p[0] | (p[1] << 8));
            if (wn == 2) w[1] = (wchar_t)(p[2] | (p[3] << 8));
        } else {
            wn = MultiByteToWideChar(c->From, strict, (const char*)p, (int)n, w, 2);
            if (wn <= 0) {
                errno = EILSEQ;
                return (size_t)-1;
            }
        }
        char bytes[8];
        int bn;
        if (c->To == kUtf16) {
            bn = wn * 2;
            for (int i = 0; i < wn; ++i) {
                bytes[2 * i] = (char)(w[i] & 0xFF);
                bytes[2 * i + 1] = (char)(w[i] >> 8);
            }
        } else {
            BOOL lossy = FALSE;
            const int utf8 = c->To == CP_UTF8;
            /* For UTF-8 the system demands NULL in place of the flag and fails otherwise. For
               other code pages lossy reports that a default character was substituted, which
               counts as an error below. */
            bn = WideCharToMultiByte(c->To, 0, w, wn, bytes, sizeof bytes, NULL,
                                     utf8 ? NULL : &lossy);
            if (bn <= 0 || lossy) {
                errno = EILSEQ;
                return (size_t)-1;
            }
        }
        /* Checked before anything is copied or moved on. If a character needs two bytes and one is
           left, nothing of it is written, and the caller can resume at that character with a fresh
           buffer. */
        if ((size_t)bn > *outLeft) {
            errno = E2BIG;
            return (size_t)-1;
        }
        memcpy(*out, bytes, (size_t)bn);
        *out += bn;
        *outLeft -= (size_t)bn;
        *in += n;
        *inLeft -= n;
    }
    return 0;
}
