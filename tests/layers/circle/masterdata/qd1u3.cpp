// A dialog that reaches up into the main window: the check must name this include, and only it.
#include "masterdata/qd1u3.h"

#include "data/table.h"
#include "journal/qd1u1.h"
#include "ui/datagrid.h"
