#pragma once

// In the store edition, counts this launch in the preferences ("open_counter") and writes
// them; on the fifth launch asks for a review (the review prompt over the main window). A
// stored count that is not an Integer is reported by the preferences and never advances.
// Outside the store edition it does nothing and touches no preference.
void LaunchCount();
