// Inside the kit: the two backends (window and headless) behind the sys/gfx/in functions.
// Drawing is shared: both backends hand out an SDL_Renderer and canvas.cpp draws on it, so a
// test on the headless backend sees the pixels a player sees.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/kit.h"

namespace kit {

struct SoundSetup {
    bool wanted = true;              // false: no sound at all, and nothing said about it
    const char* driver = nullptr;    // SDL's audio driver; nullptr lets SDL (and SDL_AUDIODRIVER) choose
    bool audible = true;             // false: what would play is only logged
};

class Backend {
public:
    virtual ~Backend() = default;
    // 0 on success, -1 when the backend cannot start (no display for the window).
    virtual int start(const std::string& title) = 0;
    virtual void stop() = 0;
    virtual SDL_Renderer* renderer() = 0;
    virtual void present() = 0;
    virtual int pump() = 0;
    virtual int ticks() = 0;
    virtual void keys(uint8_t out[256]) = 0;
    virtual uint32_t pad(int index) = 0;
    virtual int padCount() = 0;
    // This frame's mouse (pointer_frames.h), and the end of its share when a modal box opens or
    // closes over the frame.
    virtual in::Mouse mouse() = 0;
    virtual void settlePointer() = 0;
    virtual void forgetMouseButtons() = 0;
    virtual int messageBox(const std::string& text, const std::string& caption, int style) = 0;
    virtual int lineString(int x, int y, int maxBytes, std::string& out, bool cancelAllowed) = 0;
    virtual int lineNumber(int x, int y, int minValue, int maxValue, bool cancelAllowed) = 0;
    virtual void setFullscreen(bool on) = 0;
    virtual bool fullscreen() const = 0;
    virtual void setWindowScale(int scale) = 0;
    virtual int largestWindowScale() const = 0;
    // Whether message boxes go to the game's dialog handler when it has one.
    virtual bool dialogsInWindow() const { return true; }
    // The machine's local date and time, "2026-12-14 06:30:12".
    virtual std::string dateTime() const;
    // Whether drawing calls should reach the renderer at all.
    virtual bool drawing() const { return true; }
    // How the sound output opens (sound.cpp).
    virtual SoundSetup soundSetup() const { return {}; }
    // Whether the font may come from elsewhere than the game folder (canvas.cpp).
    virtual bool fontCopiesElsewhere() const { return true; }
};

std::unique_ptr<Backend> makeSdlBackend();
std::unique_ptr<Backend> makeHeadlessBackend();

// The backend in use between sys::init() and sys::end(); nullptr outside.
Backend* current();
// Makes the next sys::init() start the headless backend instead of the window.
void chooseHeadless(bool on);
// The work of sys::setFrameWork, once (a loop of the backend's own that shows frames runs it).
void runFrameWork();

// Shared canvas (canvas.cpp).
void canvasStart(SDL_Renderer* renderer);
void canvasStop();
// Draws UTF-8 text at (x, y) with the font, without logging it (used by the line input too).
void canvasText(int x, int y, const std::string& utf8, uint32_t rgb, uint32_t edge);

// The font file at path opened at the game's size, once it is whole and draws every character of
// text; nullptr with the problem otherwise (the words of gfx::fontFileProblem). bytes receives the
// file, which the font reads from: it must outlive the font. Needs TTF_Init (font_file.cpp).
TTF_Font* openCheckedFont(const std::string& path, const std::string& text, std::string& bytes, std::string& problem);

// Key code (0-255) for an SDL scancode, or -1 when the game has no code for it (keycodes.cpp).
int keyCodeForScancode(SDL_Scancode scancode);

// What has been drawn on the canvas since the frame's gfx::clear, as a fingerprint of every
// drawing call with its arguments and the canvas's blend and brightness (canvas.cpp). Two frames
// with the same fingerprint show the same picture: the window need not show the second again.
uint64_t frameFingerprint();

// Headless logs (headless.cpp): the canvas reports what it draws.
// A text's box: left, top, right and bottom, right and bottom excluded.
using TextBoxEdges = std::array<int, 4>;
constexpr TextBoxEdges kScreenBox{0, 0, 640, 480};
void logText(int x, int y, const std::string& utf8, uint32_t color, const TextBoxEdges& box);
void logImage(int x, int y, int handle, bool mirrored);
void logClear();
// ... and the sound reports what would play: file name without folder and extension.
void logSound(const std::string& name, bool music, bool loops);
// Once a frame (gfx::present): starts the music that waited for the last one to fade out.
void soundFrame();
// Closes the sound output (sound.cpp); sys::end() calls it before the backend stops.
void soundStop();
void logMessage(const std::string& text, const std::string& caption, int style);

}  // namespace kit
