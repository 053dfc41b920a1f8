// The menu behind Cancel in Browse: end the turn, close, save, back to the title.
#pragma once

#include "match/frame_context.h"

enum SystemItem { EndTurnItem = 0, CloseItem = 1, SaveItem = 2, ReturnToTitleItem = 3 };

// Returns TurnEnded (without the end-of-frame input copy), ToTitle or Continue.
UpdateResult systemMenuFrame(FrameContext& f);
// Whether the turn may end: at once, or after the player said yes to ending it with units that
// have not acted (when the settings ask).
bool endTurnConfirmed(const FrameContext& f);
