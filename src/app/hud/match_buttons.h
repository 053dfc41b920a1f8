// The mouse's buttons of the match (match/mouse_buttons.h) as this screen shows them: which are
// shown for the side to move, drawn, and the log's opened from a click.
#pragma once

#include <vector>

#include "match/mouse_buttons.h"

struct Game;

// The buttons of this frame; bottom is the bar's bottom edge.
std::vector<ButtonPlace> shownMatchButtons(const Game& game, const in::Mouse& mouse, int bottom);
// The same in the match, the bar where buttonBarBottom puts it.
std::vector<ButtonPlace> shownMatchButtons(const Game& game, const in::Mouse& mouse);
void drawMatchButtons(const std::vector<ButtonPlace>& buttons, const in::Mouse& mouse);
// A click on the ログ button of the match or of the replay being watched.
bool logButtonClicked(const Game& game);
// A click on the グラフ button of the match, its victory screen or the replay being watched.
bool graphsButtonClicked(const Game& game);
// A click on the 保存… button of a person's own turn.
bool slotButtonClicked(const Game& game);
// The bar's bottom edge in the replay viewer, above its two lines.
constexpr int kViewerButtonBarBottom = 418;
