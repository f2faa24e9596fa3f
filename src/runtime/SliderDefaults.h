// Every declared slider back to its declared default, as a fresh instance has
// it, followed by one run of the slider section; each change is recorded for
// the host as a gesture of its own (begin, change, end). Sliders already at
// their default record nothing.
#pragma once

class TTavrin;

// The caller holds the instance lock. Answers how many sliders changed.
int ResetSlidersToDefaults(TTavrin& runtime);
