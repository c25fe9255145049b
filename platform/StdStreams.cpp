// The standard streams in binary mode, through the child programs' helpers.
#include "StdStreams.h"

#include "ChildStdio.h"

void SetBinaryStdStreams() {
    childstdio::SetBinaryStdio();
}
