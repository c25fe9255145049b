#pragma once
// Controls get the names the screen gives them as object names, so that tests find them.
#include <QString>

template <class T> T* Named(T* w, const char* name) {
    w->setObjectName(QLatin1String(name));
    return w;
}
