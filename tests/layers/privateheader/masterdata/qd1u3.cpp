// The same include in a source file is fine: the library links what its sources need.
#include "masterdata/qd1u3.h"

#include "data/sqlstatement.h"
