// A program that only starts and writes down its shared state: what a freshly started program
// holds, for the shared-state test to compare the reset with.
#include "sharedstateglobals.h"

#include <cstdio>

int main()
{
    std::fputs(DescribeSharedState().c_str(), stdout);
    return 0;
}
