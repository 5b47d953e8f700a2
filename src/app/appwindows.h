// Creates the program's ten windows once, in the order of the start-up, and releases them.
#pragma once

void CreateAppWindows();
void DestroyAppWindows();
