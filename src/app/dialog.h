// Dialogs drawn in the window: the game's messages and its one question (back to the title?)
// over the dimmed screen, answered with the bound Decide and Cancel of the keyboard or either
// joypad, and with Return and Esc always (config/any_device_input.h). Once installed, every
// sys::messageBox of every screen comes here; only failures before that (a missing rule table)
// get the system's own box.
#pragma once

#include <string>

#include "data/records.h"

// Shows the box until it is answered and returns the answer as sys::messageBox does: kIdOk for
// an OK box; for a Yes/No box kIdYes or kIdNo, the highlight starting on いいえ (Left or Up
// moves it to はい, Right or Down back), Cancel answering いいえ. Closing the window answers
// the default (OK, いいえ); the window's close still ends the program after the frame.
int runDialog(const std::string& text, const std::string& caption, int style, const BindingTable& bindings);

// Hands every later sys::messageBox to runDialog with these bindings, until sys::end().
void useWindowDialogs(const BindingTable& bindings);
