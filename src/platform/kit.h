// The game's whole view of the machine: window and clock (sys), drawing (gfx), input (in) and
// sound (snd).
// The game never includes an SDL header; only src/platform/ does. Two backends sit behind
// these functions: the window (sdl_backend.cpp) and the headless twin (headless.h) that tests
// and tools drive.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace sys {

// Message box answers and styles, with the values the game's callers compare against.
constexpr int kIdOk = 1;
constexpr int kIdYes = 6;
constexpr int kIdNo = 7;
constexpr int kBoxOk = 0;
constexpr int kBoxYesNoDefaultNo = 0x104;

void windowed(int on);
// The whole screen instead of a window: the desktop's resolution stays, the 640 x 480 picture is
// shown at the largest whole multiple that fits, centred, black around it. F11 and Alt+Return
// switch it on every screen, so fullscreen() may change between two frames.
void setFullscreen(bool on);
bool fullscreen();
// The window's size as a whole multiple of 640 x 480; 0 = the largest that fits the desktop's
// usable area (the screen less its panels). Taken up when the window is next shown as a window;
// a multiple that does not fit is shown as the largest that does.
void setWindowScale(int scale);
// The largest whole multiple of 640 x 480 that fits the usable area of the desktop the window is
// on; 1 when not even that fits, or when there is no window.
int largestWindowScale();
void setTitle(const std::string& title);
// 0 on success, -1 when no window (or headless canvas) can be had.
int init();
void end();
// Handles window events once per frame; -1 once the window has been closed.
int pump();
// Work that must go on once a frame wherever the game waits, inside a dialog or a line input too
// (a match over the network keeps its link alive). pump() runs it, and so does the line input's
// own loop; nullptr for none. Until sys::end().
void setFrameWork(std::function<void()> work);
// The machine's local date and time, "2026-12-14 06:30:12" (the headless kit's can be set).
std::string dateTime();
// Millisecond counter; only differences (in 32-bit arithmetic, see elapsedSince) are meaningful.
int ticks();
// Modal box over the window; answers kIdOk, kIdYes or kIdNo. The system's own box, unless the
// game has handed the boxes to its dialogs drawn in the window (setDialogHandler).
int messageBox(const std::string& text, const std::string& caption, int style);
// From now until sys::end(), messageBox asks handler instead of the system's box: a native box
// takes no joypad and, without a window manager, not even the keyboard. The game installs its
// dialogs once it can draw them; a failure before that (a missing rule table) still gets the
// native box. The headless kit keeps answering from its queue unless a test asks otherwise.
using DialogHandler = std::function<int(const std::string& text, const std::string& caption, int style)>;
void setDialogHandler(DialogHandler handler);
// How many modal boxes and line inputs have ended. The key that answered one is often still down
// when the screen that asked samples again; a reader that sees this number change counts every
// key down then as held, not newly pressed.
unsigned modalsEnded();
// The names of the files in folder whose name ends with extension (".vmk"), sorted byte-wise.
// False when the folder cannot be read.
bool listFiles(const std::string& folder, const std::string& extension, std::vector<std::string>& names);

// Text encoding at the edges: the data files hold CP932, the program holds UTF-8.
std::string cp932ToUtf8(const std::string& cp932);
// False when some character has no CP932 form.
bool utf8ToCp932(const std::string& utf8, std::string& cp932);
// Length in bytes of the CP932 form of a UTF-8 text; characters CP932 cannot hold count 2.
int cp932Length(const std::string& utf8);
// A text that must fit maxBytes bytes (8 px each) on screen: unchanged when it does, otherwise as
// many whole characters as fit in maxBytes - 2, followed by "…".
std::string clippedText(const std::string& utf8, int maxBytes);

}  // namespace sys

namespace gfx {

using Color = uint32_t;
constexpr Color kNoEdge = 0xFFFFFFFFu;

Color color(int r, int g, int b);
void setTarget(int target);
void clear();
void present();

// Filled (or outlined) rectangle from (x1, y1) to (x2, y2), x2 and y2 excluded.
void rect(int x1, int y1, int x2, int y2, Color color, bool filled = true);
// Picture with its top left corner at (x, y); transparent pixels stay see-through when
// transparent is set. Handle -1 (or any unknown handle) draws nothing.
void image(int x, int y, int handle, bool transparent = true);
void imageMirrored(int x, int y, int handle, bool transparent = true);

// Loads a PNG whole; -1 when it cannot be read, or when it is damaged even where the decoder would
// make do with it (a chunk cut off or scribbled over: platform/whole_file.h). problem, when given,
// then says why in words for the player ("" after a load).
int loadImage(const std::string& path, std::string* problem = nullptr);
// What loadImage would say of the file ("" when it would load it), and its size, without keeping it.
std::string probeImage(const std::string& path, int& width, int& height);
// A picture of w x h standing in for one that cannot be had: a checkerboard in colours none of the
// game's pictures use, so a missing picture shows as missing instead of as a black hole. The same
// handle for the same size; -1 before the kit has started.
int placeholderImage(int w, int h);
// The w x h part at (x, y) of a loaded picture as a picture of its own; -1 when it has no such part.
int pictureTile(int handle, int x, int y, int w, int h);
// Pixel size of a handle; -1 for an unknown handle.
int imageSize(int handle, int* width, int* height);
// Cuts a PNG into count tiles of w x h, numbered left to right, then top to bottom over an
// across x down grid. handles receives count entries; a tile the picture cannot hold stays -1.
// Returns 0, or -1 when the file cannot be read.
int loadTiles(const std::string& path, int count, int across, int down, int w, int h, std::vector<int>& handles);

// mode 1: alpha blending with opacity param (0-255); mode 0: none.
void setBlend(int mode, int param);
// Colour factor for the following drawing; (255, 255, 255) is normal.
void setBrightness(int r, int g, int b);

// The font the texts are drawn in, opened by sys::init(): the game folder's font/unifont_jp.otf
// (ownFile) or, when that one is missing, damaged or lacks characters, the first copy of the same
// font elsewhere that serves (where the build and the system keep it). path is the file in use,
// "" when no copy serves: every character is then drawn as an outlined box of its width.
// ownProblem says what is wrong with the game folder's copy, "" when it is the one in use.
struct FontInUse {
    std::string path;
    std::string ownFile;
    std::string ownProblem;
};
FontInUse fontInUse();
// What is wrong with the font file at path for drawing the characters of text (UTF-8): missing,
// damaged, not to be opened at the game's size, or without a glyph it can draw for some of them
// (the first few named). "" when it serves. Needs the kit started.
std::string fontFileProblem(const std::string& path, const std::string& text);

// UTF-8 text in the 16 px font (8 px per half-width character). With an edge colour the text
// gets a 1 px outline in it.
void text(int x, int y, const std::string& s, Color color, Color edge = kNoEdge);
void textf(int x, int y, Color color, const char* format, ...) __attribute__((format(printf, 4, 5)));

// The box (x1, y1)-(x2, y2), x2 and y2 excluded, that the texts drawn while it stands are meant to
// fit: a panel, a button, a column, a highlight. It changes nothing drawn; the headless kit keeps it
// with each text so a test can find a text that runs out of its box (headless::overflows). A text
// drawn outside every box is meant to fit the screen. Boxes nest: the innermost one counts.
class TextBox {
public:
    TextBox(int x1, int y1, int x2, int y2);
    ~TextBox();
    TextBox(const TextBox&) = delete;
    TextBox& operator=(const TextBox&) = delete;
};

}  // namespace gfx

namespace in {

// The 256 key states, 1 = down, indexed by the game's key codes (the DirectInput scan codes).
void keys(uint8_t out[256]);
// Bit set of joypad index (1 = first): bit 0 down, 1 left, 2 right, 3 up, bit 4 + k button k + 1.
// 0 when that pad is not connected.
uint32_t pad(int index);
int padCount();

// The mouse buttons, as bits of Mouse::held, pressed and clicked.
constexpr uint32_t kMouseLeft = 1;
constexpr uint32_t kMouseRight = 2;
constexpr uint32_t kMouseMiddle = 4;

// The mouse as one frame sees it, the same however often the frame asks. Positions are pixels of
// the game's 640 x 480 picture whatever the window's size, scale or the black bars around the
// picture on the whole screen; over a bar, or with the pointer outside the window, inside is false.
// The events reach the frames in order and one press or release of a button a frame, as the
// key presses do: a click between two frames is seen, where it happened, and two stay two.
struct Mouse {
    int x = -1;
    int y = -1;
    bool inside = false;
    // The player moved the mouse since the last frame. A picture that moves under a still pointer
    // (the window resized, the whole screen switched) changes x and y but is no move: a mouse
    // left alone never takes over from the keys.
    bool moved = false;
    uint32_t held = 0;     // buttons down
    uint32_t pressed = 0;  // the button that went down this frame, at (x, y)
    // The button that came up this frame, the pointer not dragged more than a few pixels since it
    // went down: a click (a drag is no click).
    uint32_t clicked = 0;
    // Notches of the wheel this frame: wheelY > 0 turned away from the player (up), wheelX > 0 to
    // the right.
    int wheelX = 0;
    int wheelY = 0;
    // The mouse is in use: it was used after the last key or joypad button, and the pointer is
    // shown. The buttons and hints that only the mouse needs are shown while it is.
    bool inUse = false;
};
Mouse mouse();
// The buttons down now come up without a click: a press made on the screen (or in the turn)
// before must not act on the next, as a key still down from it does not (resetInput).
void forgetMouseButtons();

// Modal one-line text entry at (x, y): at most maxBytes bytes of CP932, only characters CP932
// can hold. 1 = confirmed (out holds the UTF-8 text), 2 = cancelled, -1 = failure.
int lineString(int x, int y, int maxBytes, std::string& out, bool cancelAllowed);
// Modal number entry at (x, y) in [minValue, maxValue]. Returns the number, maxValue + 1 when
// cancelled, -1 on failure.
int lineNumber(int x, int y, int minValue, int maxValue, bool cancelAllowed);

}  // namespace in

namespace snd {

// The game names each of its sounds by a small number of its own, its slot, and loads it once;
// effects and music have slots of their own.
constexpr int kSlots = 64;

// Opens the sound output, once per sys::init(). False when there is none (no audio device):
// one line on standard error has said so, and every other operation here then does nothing,
// so the game runs on silently. sys::end() closes it.
bool open();
// Loads a slot from a WAV file (an effect) or an OGG Vorbis file (music). False, with the
// reason in error (in words for the player), when the file cannot be read or is damaged where the
// mixer would play it on as far as it goes (cut short, an Ogg page failing its checksum); that
// slot then stays silent.
bool loadEffect(int slot, const std::string& path, std::string& error);
bool loadMusic(int slot, const std::string& path, std::string& error);
// Plays the effect over whatever already plays.
void playEffect(int slot);
// Replaces the music with this slot's from its start, looping or once: the music playing fades
// out first, then this one begins (a slot without music is silence). Asking for the music
// that is already the current one (a stinger that has ended included) changes nothing.
void playMusic(int slot, bool loop);
// True once the current music has stopped by itself: a stinger played to its end, or a slot
// without music. A loop never ends, and without a sound output nothing does.
bool musicEnded();
// 0 (silent) to 10 (full); values outside are taken as the nearest end.
void setVolumes(int music, int effects);
// Muted, nothing is heard: effects are not started and the music goes on without sound, so it
// is in the right place when the sound comes back.
void setMuted(bool muted);
bool muted();

}  // namespace snd
