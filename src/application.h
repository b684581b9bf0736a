// What the program sets up between the application object and its window: the player's
// language, the session bus on X11 and the window icon. Shared by main and the start-up
// benchmark, so that the benchmark starts the program as it really starts.
#pragma once

// Call once, after the QApplication exists and before the window is made.
void SetUpApplication();
