/*
 * Takes the seed from the environment or from std::random_device and prints the one used.
 */
#include "support/testseed.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <iostream>
#include <random>

quint32 TestSeed()
{
    const QByteArray given = qgetenv("QD_TEST_SEED").trimmed();
    quint32 seed = 0;
    bool ok = false;
    if (!given.isEmpty()) {
        seed = given.toUInt(&ok);
        if (!ok)
            ADD_FAILURE() << "QD_TEST_SEED=" << given.toStdString() << " is no seed: a whole number from 0 to 4294967295";
    }
    // An unset variable leaves ok false just as an unreadable one does.
    if (!ok)
        seed = std::random_device()();
    std::cout << "seed " << seed << " (QD_TEST_SEED=" << seed << " repeats this run)" << std::endl;
    return seed;
}
