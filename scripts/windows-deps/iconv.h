/* A small iconv for the MinGW build of libmdb: conversions between UTF-8, UCS-2LE/UTF-16LE
   and the Windows code pages ("CP1252", "WINDOWS-1252", ...), done by the system. Without
   it libmdb converts text through the C library's locale, which is the ANSI code page. */
#ifndef STROVIA_ICONV_H
#define STROVIA_ICONV_H
#include <stddef.h>
#ifdef __cplusplus
extern "C" {
#endif
typedef void* iconv_t;
iconv_t iconv_open(const char* to, const char* from);
size_t iconv(iconv_t cd, char** in, size_t* inLeft, char** out, size_t* outLeft);
int iconv_close(iconv_t cd);
#ifdef __cplusplus
}
#endif
#endif
