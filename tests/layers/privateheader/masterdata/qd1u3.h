// A dialog's header that leans on a library the dialogs link only PRIVATE: whoever includes it
// would not get that library. The check must name this include, and only it.
#pragma once

#include "data/sqlstatement.h"
#include "ui/datagrid.h"
