// The wait cursor a window shows while a statement waits for another program's lock on the store.
#pragma once

// Shows the wait cursor until the event loop runs again.
void ShowWaitCursorUntilIdle();
