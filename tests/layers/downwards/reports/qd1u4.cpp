// A report reads the session's state and draws with the engine: every include points down.
#include "reports/qd1u4.h"

#include <QString>

#include "base/money.h"
#include "printing/band.h"
#include "session/sharedstate.h"
#include "ui/guard.h"
