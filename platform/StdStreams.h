#pragma once
// The standard streams of a tool in binary mode (on Windows; elsewhere they are already), so
// that what it reads and writes passes byte for byte. Apart from ChildStdio.h, whose system
// headers clash with names of the program's own.
void SetBinaryStdStreams();
