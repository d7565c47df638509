#pragma once

// What screen readers are told about the program's controls beyond what Qt tells them by itself:
// installed once, when the application object is built.
void installAccessibleControls();
