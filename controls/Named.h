#pragma once
// Gives a new control its object name, by which tests and the settings find it, in the
// expression that creates it.
#include <QObject>
#include <QString>

template <class T> T* Named(T* w, const char* name) {
    w->setObjectName(QLatin1String(name));
    return w;
}
