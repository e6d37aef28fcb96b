// Where the food benchmarks find the shipped food database: the file named
// by KORVANE_FOODS_DAT in the environment, else the one this build made.
#pragma once

#include <QByteArray>
#include <QString>

inline QString ShippedFoodsFile()
{
    const QByteArray fromEnvironment = qgetenv("KORVANE_FOODS_DAT");
    if (!fromEnvironment.isEmpty())
        return QString::fromLocal8Bit(fromEnvironment);
#ifdef KORVANE_FOODS_DAT
    return QStringLiteral(KORVANE_FOODS_DAT);
#else
    return {};
#endif
}
