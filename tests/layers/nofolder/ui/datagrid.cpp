// An include without its folder would resolve beside the file and escape the check.
#include "datagrid.h"
