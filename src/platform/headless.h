// The headless twin of the window: the same drawing code on a 640 x 480 software canvas, no
// display needed. Tests and tools choose it before sys::init() and then script each frame:
// keys and joypad bits, the virtual clock, answers to message boxes and line inputs. They read
// back what was drawn: pixels, texts, picture draws and the message boxes shown.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace headless {

// Makes the next sys::init() use the headless backend (until sys::end()).
void use();
// Restores the defaults of use(): no keys, no pads, clock at 0, queues empty, logs empty.
void reset();

// Input of the following frames.
void setKey(int code, bool down);
void clearKeys();
void setPad(int index, uint32_t bits);   // index 1 or 2; also counts the pad as connected
void setPadCount(int count);
// A key or pad bits pressed and released again before the next frame samples: handed to the
// frames in order, one press per frame, as the window hands over the presses it saw (taps.h).
void tapKey(int code);
void tapPad(int index, uint32_t bits);
// Runs action in the sys::pump() after frame number frame has been presented (framesPresented()
// counts them), as if the player acted then: the way to script input for loops that run frames
// of their own, like the dialogs.
void atFrame(int frame, std::function<void()> action);

// The mouse of the following frames, in the game's 640 x 480 pixels, handed to the frames as the
// window hands over its events (platform/pointer_frames.h): one press or release a frame, the
// moves and the wheel before it with it. movePointer is the player moving the mouse; shiftPointer
// the picture moving under a still pointer (the window resized); click moves there, presses and
// lets go. Buttons are in::kMouseLeft, kMouseRight and kMouseMiddle.
void movePointer(int x, int y);
void shiftPointer(int x, int y);
void pointerLeaves();
void pressButton(uint32_t button, int x, int y);
void releaseButton(uint32_t button, int x, int y);
void click(int x, int y, uint32_t button);
// Notches: y > 0 away from the player, x > 0 to the right.
void turnWheel(int x, int y);
// Whether the window would show the pointer: after the mouse is used, not after keys or a pad.
bool pointerShown();

// Virtual clock: ticks() returns it. autoAdvance is added at each present (default 16 ms).
void setTicks(int ms);
void advance(int ms);
void setAutoAdvance(int msPerFrame);

// The window's close button: the next sys::pump() returns -1.
void requestClose();

// Skip all drawing (for fast computer-against-computer matches). Logs stay empty then.
void setDrawing(bool on);

// The usable area of the desktop the window would be on (sys::largestWindowScale); by default
// 2560 x 1920, where every window scale fits.
void setUsableDesktop(int width, int height);

// The sound output of the next snd::open(): by default SDL's dummy driver, which loads every
// sound like the game and plays nothing (what would play is logged); Missing fails to open it
// like a machine without an audio device; Off has no sound at all and says nothing (for
// computer-against-computer matches). Recorded plays for real through SDL's disk driver into
// the file that SDL_DISKAUDIOFILE names, what a sound card would get (logged as well), for the
// tests that listen to the mix; the music then fades and follows on as in the window, by the
// mixer's clock, while the other outputs keep the music's times on the virtual clock.
enum class Audio { Dummy, Missing, Off, Recorded };
void setAudio(Audio audio);

// The next sys::init() looks for the font in the game folder only, not for the copies the build
// and the system keep: the way to see the game without any font.
void fontOnlyInTheGameFolder(bool on);

// What sys::dateTime() answers ("2026-12-14 06:30:12"); empty gives the machine's clock again.
void setDateTime(const std::string& dateTime);

// Message boxes go to the game's dialogs drawn in the window (sys::setDialogHandler), answered
// by scripted input, instead of the queue below.
void answerDialogsInWindow(bool on);
// Answers for the modal dialogs, taken in order. With an empty queue a message box answers
// its default (OK, or No for Yes/No) and a line input answers cancel.
void queueMessageAnswer(int answer);
void queueLineString(int result, const std::string& utf8);
void queueLineNumber(int result);

struct MessageShown {
    std::string text;
    std::string caption;
    int style = 0;
};
struct Box {
    int x1 = 0;
    int y1 = 0;
    int x2 = 640;  // excluded
    int y2 = 480;  // excluded
};
struct TextShown {
    int x = 0;
    int y = 0;
    std::string text;  // UTF-8, after printf formatting
    uint32_t color = 0;
    // What the text covers on the screen (8 px per CP932 byte of its widest line, 16 px a line),
    // and the box it was meant to fit (gfx::TextBox; the screen when none stood).
    Box drawn;
    Box box;
};
struct ImageDrawn {
    int x = 0;
    int y = 0;
    int handle = -1;
    bool mirrored = false;
};
struct LineInputShown {
    int x = 0;
    int y = 0;
    bool number = false;
};

struct SoundPlayed {
    int frame = 0;     // frames presented when it was asked for
    std::string name;  // the file's name without folder and extension ("cursor")
    bool music = false;
    bool loops = false;
};

const std::vector<MessageShown>& messages();
void clearMessages();
const std::vector<LineInputShown>& lineInputs();
// Texts and pictures drawn since the last gfx::clear().
const std::vector<TextShown>& texts();
const std::vector<ImageDrawn>& images();
// True when some text drawn since the last clear contains the given UTF-8 text.
bool shown(const std::string& utf8);
// The texts drawn since the last clear that run out of the box they were meant to fit.
std::vector<TextShown> overflows();
// One line for a text that runs out of its box: the text, where it reaches and where its box ends.
std::string describeOverflow(const TextShown& t);

// Every effect and music that would have been heard, in order; muted effects are not.
const std::vector<SoundPlayed>& sounds();
void clearSounds();
// The volumes the mixer applies now, 0 to 128 (SDL_mixer's scale); -1 without a sound output.
int mixerMusicVolume();
int mixerEffectsVolume();

// Colour of a canvas pixel as 0xRRGGBB.
uint32_t pixel(int x, int y);
bool savePng(const std::string& path);
int framesPresented();
// The window scale last asked for with sys::setWindowScale (sys::fullscreen tells the display).
int windowScale();

}  // namespace headless
