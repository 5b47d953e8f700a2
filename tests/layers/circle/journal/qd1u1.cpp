// The main window may open the dialogs: no fault here.
#include "journal/qd1u1.h"

#include "masterdata/qd1u3.h"
