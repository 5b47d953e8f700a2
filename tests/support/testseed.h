// The seed of a test that draws random cases: from QD_TEST_SEED when it is set, so that a run
// that failed can be repeated, and otherwise fresh. Printed always.
#pragma once

#include <QtGlobal>

// The seed for the running test. A QD_TEST_SEED that is no whole number from 0 to 4294967295
// fails the test (and a fresh seed is used).
quint32 TestSeed();
