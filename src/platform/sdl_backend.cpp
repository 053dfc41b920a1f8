// The game's window: an SDL window with a 640 x 480 canvas texture scaled into it, keyboard,
// game controllers with hot-plug, message boxes and the modal line input.
#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "platform/catalog.h"
#include "platform/backend.h"
#include "platform/controllers.h"
#include "platform/kit.h"
#include "platform/picture_area.h"
#include "platform/pointer_frames.h"
#include "platform/taps.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr Uint64 kFrameMicros = 1000000 / 60;

// What the window manager puts round the window: its title bar and borders. Nothing is known
// until the manager has framed the window, and a desktop without a manager frames nothing.
struct WindowFrame {
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
    bool operator==(const WindowFrame&) const = default;
};

WindowFrame frameOf(SDL_Window* window) {
    WindowFrame frame;
    if (window == nullptr || SDL_GetWindowBordersSize(window, &frame.top, &frame.left, &frame.bottom, &frame.right) != 0)
        return WindowFrame{};
    return frame;
}

// The largest whole multiple of 640 x 480 whose window, its frame included, fits the usable area
// of the display (the screen less its panels), so the pixels stay crisp and the game as large as
// the desktop allows without its title bar or bottom running off the screen.
int automaticScale(int display, const WindowFrame& frame) {
    SDL_Rect usable{0, 0, kWidth, kHeight};
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0) return 1;
    const int width = usable.w - frame.left - frame.right;
    const int height = usable.h - frame.top - frame.bottom;
    return std::max(1, std::min(width / kWidth, height / kHeight));
}

bool isHeadlessVideoDriver(const char* driver) {
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

class SdlBackend : public kit::Backend {
public:
    int start(const std::string& title) override;
    void stop() override;
    SDL_Renderer* renderer() override { return renderer_; }
    void present() override;
    int pump() override;
    // All 32 bits: the game compares stamps in 32-bit arithmetic, which stays right across the
    // wrap of a 32-bit counter (a 31-bit one would stall held keys after 24.8 days).
    int ticks() override { return static_cast<int>(SDL_GetTicks()); }
    void keys(uint8_t out[256]) override;
    uint32_t pad(int index) override { return kit::padOf(frameStates(), index); }
    int padCount() override { return controllers_.count(); }
    in::Mouse mouse() override { return pointer_.frame(); }
    void settlePointer() override { pointer_.settle(); }
    void forgetMouseButtons() override { pointer_.forgetHeld(); }
    int messageBox(const std::string& text, const std::string& caption, int style) override;
    int lineString(int x, int y, int maxBytes, std::string& out, bool cancelAllowed) override;
    int lineNumber(int x, int y, int minValue, int maxValue, bool cancelAllowed) override;
    void setFullscreen(bool on) override;
    bool fullscreen() const override { return fullscreen_; }
    void setWindowScale(int scale) override;
    int largestWindowScale() const override {
        return automaticScale(std::max(0, SDL_GetWindowDisplayIndex(window_)), frameOf(window_));
    }

private:
    // Runs the modal entry; accept decides whether an appended piece of text may stay.
    enum class EntryEnd { Confirmed, Cancelled, Closed };
    EntryEnd runEntry(int x, int y, bool cancelAllowed, std::string& text, bool (*accept)(const std::string&, void*),
                      void* context, int fieldWidth);
    // Shows the canvas in the window; a frame whose picture is the one already shown is not
    // shown again when skipUnchanged is set (the frame's pace is kept all the same).
    void showFrame(bool skipUnchanged = false);
    void keepFramePace();
    void sizeWindow();
    void refitToFrame();
    const kit::Taps::States& frameStates();
    bool takeDisplayKey(const SDL_Event& e);
    void takeMouse(const SDL_Event& e);
    void gamePixel(int windowX, int windowY, int& x, int& y);
    void showPointer();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* canvas_ = nullptr;
    kit::Controllers controllers_;
    bool closed_ = false;
    bool shown_ = false;
    // What each frame sees of the keyboard and pads, every press counted (taps.h).
    kit::FrameInput input_;
    // What each frame sees of the mouse (pointer_frames.h), and whether the system's pointer is
    // shown now.
    kit::PointerFrames pointer_;
    bool pointerShown_ = true;
    // The window's place on the desktop as the events tell it, and the pointer's last spot there.
    int windowLeft_ = 0;
    int windowTop_ = 0;
    int desktopX_ = -1;
    int desktopY_ = -1;
    // Keys that switched the display (F11, Alt+Return): hidden from the game until let go, so
    // the Return of Alt+Return does not also decide.
    std::array<bool, 256> swallowed_{};
    bool fullscreen_ = false;
    int scale_ = 0;  // 0 = automatic
    // The frame the window was last sized and placed for: the manager tells it only once the
    // window is up, and the window is fitted again when it does.
    WindowFrame placedFor_;
    Uint64 lastPresent_ = 0;
    // The picture the window shows (its fingerprint), whether the window must show it again all
    // the same (it was resized, uncovered or switched to the whole screen), and when it last did.
    uint64_t shownFingerprint_ = 0;
    bool mustShow_ = true;
    Uint32 lastShownAt_ = 0;
};

int SdlBackend::start(const std::string& title) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_TIMER) != 0) {
        std::cerr << "Vortmark: cannot open a window: " << SDL_GetError() << "\n";
        return -1;
    }
    // Without a display SDL would quietly open an invisible window; a player would see nothing.
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    if (isHeadlessVideoDriver(SDL_GetCurrentVideoDriver()) && !isHeadlessVideoDriver(chosen)) {
        std::cerr << "Vortmark needs a display to open its window (try: xvfb-run -a make run).\n";
        SDL_Quit();
        return -1;
    }
    const int scale = automaticScale(0, WindowFrame{});
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth * scale,
                               kHeight * scale, SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
    if (!window_) {
        std::cerr << "Vortmark: cannot open a window: " << SDL_GetError() << "\n";
        SDL_Quit();
        return -1;
    }
    renderer_ = SDL_CreateRenderer(window_, -1,
                                   SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    if (!renderer_) {
        std::cerr << "Vortmark: cannot draw into the window: " << SDL_GetError() << "\n";
        stop();
        return -1;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    canvas_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, kWidth, kHeight);
    if (!canvas_) {
        std::cerr << "Vortmark: cannot draw into the window: " << SDL_GetError() << "\n";
        stop();
        return -1;
    }
    SDL_SetRenderTarget(renderer_, canvas_);
    // SDL starts with text input on; letters typed during play must not turn into text events.
    SDL_StopTextInput();
    controllers_.openAll();
    lastPresent_ = SDL_GetPerformanceCounter();
    return 0;
}

void SdlBackend::stop() {
    controllers_.closeAll();
    if (canvas_) SDL_DestroyTexture(canvas_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    canvas_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    SDL_Quit();
}

void SdlBackend::sizeWindow() {
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
    const WindowFrame frame = frameOf(window_);
    placedFor_ = frame;
    // A window larger than the desktop would put its title bar out of reach.
    const int fits = automaticScale(display, frame);
    const int scale = scale_ > 0 ? std::min(scale_, fits) : fits;
    SDL_SetWindowSize(window_, kWidth * scale, kHeight * scale);
    mustShow_ = true;
    // Centred in the usable area with its frame, and never beyond its top left corner: the title
    // bar stays where the hand can take it. SDL places the window's inside, the frame round it.
    SDL_Rect usable{0, 0, kWidth * scale, kHeight * scale};
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0) SDL_GetDisplayBounds(display, &usable);
    const int outerWidth = kWidth * scale + frame.left + frame.right;
    const int outerHeight = kHeight * scale + frame.top + frame.bottom;
    const int x = usable.x + std::max(0, (usable.w - outerWidth) / 2) + frame.left;
    const int y = usable.y + std::max(0, (usable.h - outerHeight) / 2) + frame.top;
    SDL_SetWindowPosition(window_, x, y);
    // SDL may take the new place as known and send no event for it.
    SDL_GetWindowPosition(window_, &windowLeft_, &windowTop_);
}

void SdlBackend::refitToFrame() {
    if (!shown_ || fullscreen_) return;
    const WindowFrame frame = frameOf(window_);
    if (frame == placedFor_) return;
    sizeWindow();
}

void SdlBackend::setFullscreen(bool on) {
    if (on == fullscreen_) return;
    // The desktop's own resolution: no mode change, so switching is quick and the other
    // programs' windows stay where they were.
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        std::cerr << "Vortmark: cannot switch the display: " << SDL_GetError() << "\n";
        return;
    }
    fullscreen_ = on;
    mustShow_ = true;
    if (!on) sizeWindow();
    SDL_GetWindowPosition(window_, &windowLeft_, &windowTop_);
}

void SdlBackend::setWindowScale(int scale) {
    if (scale == scale_) return;
    scale_ = scale;
    if (!fullscreen_) sizeWindow();
}

void SdlBackend::showFrame(bool skipUnchanged) {
    // A still picture (the title, a match where nobody moves) is not scaled and handed to the
    // screen sixty times a second: only when it changes, when the window asks for it, and once a
    // second besides in case the system lost it.
    const uint64_t fingerprint = kit::frameFingerprint();
    const bool unchanged = skipUnchanged && shown_ && !mustShow_ && fingerprint == shownFingerprint_ &&
                           SDL_GetTicks() - lastShownAt_ < 1000;
    if (unchanged) {
        keepFramePace();
        return;
    }
    shownFingerprint_ = fingerprint;
    mustShow_ = false;
    lastShownAt_ = SDL_GetTicks();
    // The window appears with the first frame, so a start-up that fails (a missing table) never
    // flashes an empty window.
    if (!shown_) {
        SDL_ShowWindow(window_);
        shown_ = true;
        // The manager may have framed it while it was shown: sized and placed for that frame.
        if (!fullscreen_) sizeWindow();
        SDL_GetWindowPosition(window_, &windowLeft_, &windowTop_);
    }
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_SetTextureBlendMode(canvas_, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(canvas_, 255, 255, 255);
    SDL_SetTextureAlphaMod(canvas_, 255);
    // Whole multiples only, black around the picture: a window dragged to any size and the whole
    // screen alike keep every game pixel the same square of screen pixels. The kit places the
    // picture itself rather than leaving it to SDL's logical size, so the pointer is read back
    // through the very same rectangle (gamePixel).
    int outputWidth = kWidth, outputHeight = kHeight;
    SDL_GetWindowSizeInPixels(window_, &outputWidth, &outputHeight);
    const kit::PictureArea area = kit::pictureArea(outputWidth, outputHeight);
    const SDL_Rect picture{area.x, area.y, kWidth * area.scale, kHeight * area.scale};
    SDL_RenderCopy(renderer_, canvas_, nullptr, &picture);
    SDL_RenderPresent(renderer_);
    SDL_SetRenderTarget(renderer_, canvas_);
    keepFramePace();
}

void SdlBackend::keepFramePace() {
    // Vsync is not everywhere (software renderers, some X servers), and a frame not shown waits
    // for none: never run faster than 60 Hz.
    Uint64 frequency = SDL_GetPerformanceFrequency();
    Uint64 now = SDL_GetPerformanceCounter();
    Uint64 elapsedMicros = (now - lastPresent_) * 1000000 / frequency;
    if (elapsedMicros < kFrameMicros) SDL_Delay(static_cast<Uint32>((kFrameMicros - elapsedMicros) / 1000));
    lastPresent_ = SDL_GetPerformanceCounter();
}

void SdlBackend::present() {
    showFrame(true);
    input_.frameShown();
    pointer_.frameShown();
}

// Window coordinates (what the mouse events hold) to game pixels: through the window's pixels,
// which differ from its coordinates on a screen that scales windows. Not the renderer's output
// size: between two frames the renderer draws into the canvas and answers the canvas's size.
void SdlBackend::gamePixel(int windowX, int windowY, int& x, int& y) {
    int windowWidth = kWidth, windowHeight = kHeight, outputWidth = kWidth, outputHeight = kHeight;
    SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
    SDL_GetWindowSizeInPixels(window_, &outputWidth, &outputHeight);
    const int px = windowWidth > 0 ? static_cast<int>(static_cast<long long>(windowX) * outputWidth / windowWidth) : windowX;
    const int py =
        windowHeight > 0 ? static_cast<int>(static_cast<long long>(windowY) * outputHeight / windowHeight) : windowY;
    kit::gamePixelAt(kit::pictureArea(outputWidth, outputHeight), px, py, x, y);
}

uint32_t mouseButtonBit(Uint8 button) {
    if (button == SDL_BUTTON_LEFT) return in::kMouseLeft;
    if (button == SDL_BUTTON_RIGHT) return in::kMouseRight;
    if (button == SDL_BUTTON_MIDDLE) return in::kMouseMiddle;
    return 0;
}

// The mouse's events go to the frames. A motion is the player's only when the pointer moved on
// the desktop: the window moving or changing size under a still pointer sends motions too, and
// those must not pull the cursor away from the keys. Where the pointer is on the desktop is the
// window's place plus the motion's spot, the place followed through the events in their order
// (the system's own answer lags behind on some desktops).
void SdlBackend::takeMouse(const SDL_Event& e) {
    using Kind = kit::PointerEvent::Kind;
    int x = 0, y = 0;
    switch (e.type) {
        case SDL_MOUSEMOTION: {
            const int desktopX = windowLeft_ + e.motion.x;
            const int desktopY = windowTop_ + e.motion.y;
            const bool moved = desktopX != desktopX_ || desktopY != desktopY_;
            desktopX_ = desktopX;
            desktopY_ = desktopY;
            gamePixel(e.motion.x, e.motion.y, x, y);
            pointer_.add({moved ? Kind::Move : Kind::Shift, x, y, 0});
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const uint32_t bit = mouseButtonBit(e.button.button);
            if (bit == 0) break;
            gamePixel(e.button.x, e.button.y, x, y);
            pointer_.add({e.type == SDL_MOUSEBUTTONDOWN ? Kind::Press : Kind::Release, x, y, bit});
            break;
        }
        case SDL_MOUSEWHEEL: {
            const int flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
            if (e.wheel.x != 0 || e.wheel.y != 0) pointer_.add({Kind::Wheel, flip * e.wheel.x, flip * e.wheel.y, 0});
            break;
        }
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_MOVED) {
                windowLeft_ = e.window.data1;
                windowTop_ = e.window.data2;
            }
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                e.window.event == SDL_WINDOWEVENT_SHOWN || e.window.event == SDL_WINDOWEVENT_RESTORED ||
                e.window.event == SDL_WINDOWEVENT_MAXIMIZED)
                mustShow_ = true;
            if (e.window.event == SDL_WINDOWEVENT_LEAVE) pointer_.add({Kind::Leave, 0, 0, 0});
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) pointer_.add({Kind::LetGo, 0, 0, 0});
            // A new size moves the picture under the pointer, which may not move at all.
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && SDL_GetMouseFocus() == window_) {
                int wx = 0, wy = 0;
                SDL_GetMouseState(&wx, &wy);
                gamePixel(wx, wy, x, y);
                pointer_.add({Kind::Shift, x, y, 0});
            }
            break;
        default:
            break;
    }
}

// The pointer shows while the mouse is in use and hides while keys or a pad are.
void SdlBackend::showPointer() {
    if (pointer_.shown() == pointerShown_) return;
    pointerShown_ = pointer_.shown();
    SDL_ShowCursor(pointerShown_ ? SDL_ENABLE : SDL_DISABLE);
}

// F11 and Alt+Return switch between the window and the whole screen on every screen, also
// inside the modal line input.
bool SdlBackend::takeDisplayKey(const SDL_Event& e) {
    const int code = e.type == SDL_KEYDOWN || e.type == SDL_KEYUP ? kit::keyCodeForScancode(e.key.keysym.scancode) : -1;
    if (code < 0 || code >= 256) return false;
    if (e.type == SDL_KEYUP) {
        swallowed_[static_cast<size_t>(code)] = false;
        return false;
    }
    const SDL_Scancode sc = e.key.keysym.scancode;
    const bool enter = sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER;
    if (sc != SDL_SCANCODE_F11 && !(enter && (e.key.keysym.mod & KMOD_ALT))) return false;
    swallowed_[static_cast<size_t>(code)] = true;
    if (!e.key.repeat) setFullscreen(!fullscreen_);
    return true;
}

int SdlBackend::pump() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) closed_ = true;
        if (takeDisplayKey(e)) continue;
        // The system's own key repeat is not a new press: held keys repeat at the game's pace.
        if (e.type == SDL_KEYDOWN && !e.key.repeat) {
            const int code = kit::keyCodeForScancode(e.key.keysym.scancode);
            if (code >= 0 && code < 256) input_.pressed(kit::Taps::keySource(code));
            pointer_.keyUsed();
        }
        const kit::PadPress press = controllers_.handle(e);
        for (int bit = 0; bit < 32 && press.pad >= 1 && press.pad <= 2; ++bit)
            if ((press.bits >> bit) & 1u) input_.pressed(kit::Taps::padSource(press.pad, bit));
        if (press.bits != 0) pointer_.keyUsed();
        takeMouse(e);
    }
    showPointer();
    refitToFrame();
    return closed_ ? -1 : 0;
}

const kit::Taps::States& SdlBackend::frameStates() {
    return input_.read([this](kit::Taps::States& states) {
        uint8_t keys[256] = {};
        int count = 0;
        const Uint8* state = SDL_GetKeyboardState(&count);
        for (int sc = 0; sc < count; ++sc) {
            if (!state[sc]) continue;
            int code = kit::keyCodeForScancode(static_cast<SDL_Scancode>(sc));
            if (code >= 0 && code < 256 && !swallowed_[static_cast<size_t>(code)]) keys[code] = 1;
        }
        kit::putKeys(keys, states);
        for (int index = 1; index <= 2; ++index) kit::putPad(index, controllers_.bits(index), states);
    });
}

void SdlBackend::keys(uint8_t out[256]) { kit::keysOf(frameStates(), out); }

int SdlBackend::messageBox(const std::string& text, const std::string& caption, int style) {
    bool yesNo = style == sys::kBoxYesNoDefaultNo;
    SDL_MessageBoxButtonData okButtons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, sys::kIdOk, "OK"}};
    const std::string yes = tr("はい");
    const std::string no = tr("いいえ");
    SDL_MessageBoxButtonData yesNoButtons[] = {
        {0, sys::kIdYes, yes.c_str()},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, sys::kIdNo, no.c_str()}};
    SDL_MessageBoxData data{};
    data.flags = yesNo ? SDL_MESSAGEBOX_INFORMATION : SDL_MESSAGEBOX_ERROR;
    data.window = shown_ ? window_ : nullptr;
    data.title = caption.c_str();
    data.message = text.c_str();
    data.numbuttons = yesNo ? 2 : 1;
    data.buttons = yesNo ? yesNoButtons : okButtons;
    int answer = 0;
    if (SDL_ShowMessageBox(&data, &answer) != 0 || (answer != sys::kIdOk && answer != sys::kIdYes && answer != sys::kIdNo)) {
        std::cerr << caption << ": " << text << "\n";
        return yesNo ? sys::kIdNo : sys::kIdOk;
    }
    return answer;
}

// Drops the last UTF-8 character of text.
void popCharacter(std::string& text) {
    if (text.empty()) return;
    size_t i = text.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) --i;
    text.erase(i);
}

SdlBackend::EntryEnd SdlBackend::runEntry(int x, int y, bool cancelAllowed, std::string& text,
                                          bool (*accept)(const std::string&, void*), void* context, int fieldWidth) {
    // Keep what the frame had drawn so far and draw the field over it on every pass.
    SDL_Texture* snapshot = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, kWidth, kHeight);
    if (snapshot) {
        SDL_SetRenderTarget(renderer_, snapshot);
        SDL_SetTextureBlendMode(canvas_, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(renderer_, canvas_, nullptr, nullptr);
        SDL_SetRenderTarget(renderer_, canvas_);
    }
    SDL_Rect area{x, y, fieldWidth, 16};
    SDL_SetTextInputRect(&area);
    SDL_StartTextInput();
    std::string composition;
    EntryEnd end = EntryEnd::Cancelled;
    bool running = true;
    while (running) {
        SDL_Event e;
        while (running && SDL_PollEvent(&e)) {
            controllers_.handle(e);
            if (takeDisplayKey(e)) continue;
            switch (e.type) {
                case SDL_QUIT:
                    closed_ = true;
                    end = EntryEnd::Closed;
                    running = false;
                    break;
                case SDL_TEXTINPUT: {
                    std::string candidate = text + e.text.text;
                    if (accept(candidate, context)) text = candidate;
                    composition.clear();
                    break;
                }
                case SDL_TEXTEDITING:
                    composition = e.edit.text;
                    break;
                case SDL_KEYDOWN:
                    if (!composition.empty()) break;  // the input method owns the keys meanwhile
                    if (e.key.keysym.sym == SDLK_BACKSPACE) {
                        popCharacter(text);
                    } else if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) {
                        end = EntryEnd::Confirmed;
                        running = false;
                    } else if (e.key.keysym.sym == SDLK_ESCAPE && cancelAllowed) {
                        end = EntryEnd::Cancelled;
                        running = false;
                    }
                    break;
                default:
                    break;
            }
        }
        if (snapshot) SDL_RenderCopy(renderer_, snapshot, nullptr, nullptr);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, 16, 24, 48, 255);
        SDL_Rect box{x - 2, y - 2, fieldWidth + 4, 20};
        SDL_RenderFillRect(renderer_, &box);
        SDL_SetRenderDrawColor(renderer_, 255, 255, 255, 255);
        SDL_RenderDrawRect(renderer_, &box);
        std::string shownText = text + composition;
        kit::canvasText(x, y, shownText, 0xFFFFFF, gfx::kNoEdge);
        // A caret after the text; the byte count of UTF-8 is not the pixel width, so measure by
        // the same rule the game lays out with: 8 px per CP932 byte.
        int caretX = x + 8 * sys::cp932Length(shownText);
        if ((SDL_GetTicks() / 400) % 2 == 0) {
            SDL_Rect caret{caretX, y, 2, 16};
            SDL_RenderFillRect(renderer_, &caret);
        }
        showFrame();
        kit::runFrameWork();
    }
    SDL_StopTextInput();
    if (snapshot) {
        SDL_RenderCopy(renderer_, snapshot, nullptr, nullptr);
        SDL_DestroyTexture(snapshot);
    }
    return end;
}

struct StringLimit {
    int maxBytes;
};

bool acceptString(const std::string& candidate, void* context) {
    const StringLimit* limit = static_cast<const StringLimit*>(context);
    std::string cp932;
    return sys::utf8ToCp932(candidate, cp932) && static_cast<int>(cp932.size()) <= limit->maxBytes;
}

struct NumberLimit {
    int minValue;
    int maxValue;
};

bool acceptNumber(const std::string& candidate, void* context) {
    const NumberLimit* limit = static_cast<const NumberLimit*>(context);
    if (candidate.size() > 11) return false;
    for (size_t i = 0; i < candidate.size(); ++i) {
        char c = candidate[i];
        if (c == '-' && i == 0 && limit->minValue < 0) continue;
        if (c < '0' || c > '9') return false;
    }
    return true;
}

int SdlBackend::lineString(int x, int y, int maxBytes, std::string& out, bool cancelAllowed) {
    StringLimit limit{maxBytes};
    std::string text;
    EntryEnd end = runEntry(x, y, cancelAllowed, text, acceptString, &limit, 8 * maxBytes);
    if (end != EntryEnd::Confirmed) return end == EntryEnd::Cancelled ? 2 : -1;
    out = text;
    return 1;
}

int SdlBackend::lineNumber(int x, int y, int minValue, int maxValue, bool cancelAllowed) {
    NumberLimit limit{minValue, maxValue};
    for (;;) {
        std::string text;
        EntryEnd end = runEntry(x, y, cancelAllowed, text, acceptNumber, &limit, 8 * 12);
        if (end == EntryEnd::Cancelled) return maxValue + 1;
        if (end == EntryEnd::Closed) return -1;
        if (text.empty() || text == "-") continue;  // nothing to confirm yet
        long long value = std::strtoll(text.c_str(), nullptr, 10);
        if (value < minValue) value = minValue;
        if (value > maxValue) value = maxValue;
        return static_cast<int>(value);
    }
}

}  // namespace

namespace kit {

std::unique_ptr<Backend> makeSdlBackend() { return std::make_unique<SdlBackend>(); }

}  // namespace kit
