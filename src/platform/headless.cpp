// The headless backend: a software renderer on a 640 x 480 surface, a virtual clock and
// scripted input. Its state outlives one sys::init()/sys::end() pair so a test can script
// before starting the kit.
#include "platform/headless.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <deque>
#include <functional>

#include "platform/backend.h"
#include "platform/kit.h"
#include "platform/pointer_frames.h"
#include "platform/taps.h"

namespace {

// A scripted reply to a line input: result is what the caller gets, and text counts only when
// result is 1.
struct LineAnswer {
    int result = 0;
    std::string text;
};

// An action to run in the first pump after frames has reached frame.
struct Scheduled {
    int frame = 0;
    std::function<void()> action;
};

// All the scripted state, kept in one global outside the backend so a test can script before the
// backend exists; reset() replaces it whole.
struct Script {
    std::string dateTime;  // empty: the machine's own clock
    // Held state per key code 0 to 255, 1 when down.
    std::array<uint8_t, 256> keys{};
    // Indexed by pad number 1 or 2; slot 0 is never read.
    std::array<uint32_t, 3> pads{};
    // Presses the test scripted as taps, shown to the frames as the window shows its presses.
    kit::FrameInput input;
    kit::PointerFrames pointer;
    std::vector<Scheduled> scheduled;
    int padCount = 0;
    uint32_t ticks = 0;  // wraps like the window's 32-bit counter
    // Milliseconds added to ticks at each present.
    int autoAdvance = 16;
    bool closeRequested = false;
    bool drawing = true;
    headless::Audio audio = headless::Audio::Dummy;
    bool fontElsewhere = true;
    bool dialogsInWindow = false;
    bool fullscreen = false;
    int windowScale = 0;
    // A desktop where every window scale fits.
    int desktopWidth = 2560;
    int desktopHeight = 1920;
    // Each queue is consumed from the front, one entry per dialog.
    std::deque<int> messageAnswers;
    std::deque<LineAnswer> stringAnswers;
    std::deque<int> numberAnswers;
    std::vector<headless::MessageShown> messages;
    std::vector<headless::LineInputShown> lineInputs;
    std::vector<headless::TextShown> texts;
    std::vector<headless::ImageDrawn> images;
    std::vector<headless::SoundPlayed> sounds;
    // Presents so far; scheduled actions and the sound log are measured against it.
    int frames = 0;
};

Script script;

class HeadlessBackend : public kit::Backend {
public:
    // Both the 640 x 480 ARGB surface and its software renderer must be made; if the renderer
    // fails the surface is freed, so no half-started state is left behind.
    int start(const std::string&) override {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!surface_) return -1;
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        if (!renderer_) {
            SDL_FreeSurface(surface_);
            surface_ = nullptr;
            return -1;
        }
        return 0;
    }
    void stop() override {
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
        renderer_ = nullptr;
        surface_ = nullptr;
    }
    SDL_Renderer* renderer() override { return renderer_; }
    // Nothing is copied anywhere: a present only counts the frame, moves the clock, and tells the
    // tap and pointer queues a frame was shown so the next frame gets the next press.
    void present() override {
        ++script.frames;
        script.ticks += static_cast<uint32_t>(script.autoAdvance);
        script.input.frameShown();
        script.pointer.frameShown();
    }
    int pump() override {
        // Scheduled actions run first, so one that calls requestClose makes this same pump return
        // -1. closed_ then sticks for this backend even after reset clears closeRequested.
        runScheduled();
        if (script.closeRequested) closed_ = true;
        return closed_ ? -1 : 0;
    }
    int ticks() override { return static_cast<int>(script.ticks); }
    void keys(uint8_t out[256]) override { kit::keysOf(frameStates(), out); }
    uint32_t pad(int index) override {
        // Only pads 1 and 2 exist, and only up to padCount: after setPad(2, …) a later
        // setPadCount(1) hides pad 2.
        if (index < 1 || index > 2 || index > script.padCount) return 0;
        return kit::padOf(frameStates(), index);
    }
    int padCount() override { return script.padCount; }
    in::Mouse mouse() override { return script.pointer.frame(); }
    void settlePointer() override { script.pointer.settle(); }
    void forgetMouseButtons() override { script.pointer.forgetHeld(); }
    int messageBox(const std::string& text, const std::string& caption, int style) override {
        // A queued answer is returned whatever the style; only an empty queue falls back to the
        // style's default.
        if (!script.messageAnswers.empty()) {
            int answer = script.messageAnswers.front();
            script.messageAnswers.pop_front();
            return answer;
        }
        return style == sys::kBoxYesNoDefaultNo ? sys::kIdNo : sys::kIdOk;
    }
    int lineString(int x, int y, int maxBytes, std::string& out, bool cancelAllowed) override {
        script.lineInputs.push_back({x, y, false});
        // 2 is the cancel answer of an empty queue.
        if (script.stringAnswers.empty()) return 2;
        LineAnswer answer = script.stringAnswers.front();
        script.stringAnswers.pop_front();
        if (answer.result == 1) {
            std::string cp932;
            // The same limits as the window's entry: CP932 only, at most maxBytes bytes.
            if (!sys::utf8ToCp932(answer.text, cp932) || static_cast<int>(cp932.size()) > maxBytes) return -1;
            out = answer.text;
        }
        return answer.result;
    }
    int lineNumber(int x, int y, int minValue, int maxValue, bool cancelAllowed) override {
        script.lineInputs.push_back({x, y, true});
        // With the queue empty the answer is maxValue + 1, one above the allowed range, taken as
        // cancel; queued answers are returned unclamped.
        if (script.numberAnswers.empty()) return maxValue + 1;
        int answer = script.numberAnswers.front();
        script.numberAnswers.pop_front();
        return answer;
    }
    void setFullscreen(bool on) override { script.fullscreen = on; }
    bool fullscreen() const override { return script.fullscreen; }
    void setWindowScale(int scale) override { script.windowScale = scale; }
    int largestWindowScale() const override {
        // 2560 x 1920 gives min(4, 4) = 4; a desktop narrower than 640 gives 0, raised to 1.
        return std::max(1, std::min(script.desktopWidth / 640, script.desktopHeight / 480));
    }
    bool dialogsInWindow() const override { return script.dialogsInWindow; }
    std::string dateTime() const override { return script.dateTime.empty() ? Backend::dateTime() : script.dateTime; }
    bool drawing() const override { return script.drawing; }
    bool fontCopiesElsewhere() const override { return script.fontElsewhere; }
    kit::SoundSetup soundSetup() const override {
        switch (script.audio) {
            case headless::Audio::Dummy: return {true, "dummy", false};
            // A driver name no SDL driver has, so opening the output fails as on a machine without
            // audio.
            case headless::Audio::Missing: return {true, "vortmark-no-device", false};
            case headless::Audio::Recorded: return {true, "disk", true};
            case headless::Audio::Off: break;
        }
        // Off gives no output at all and no driver name.
        return {false, nullptr, false};
    }
    SDL_Surface* surface() { return surface_; }

private:
    static const kit::Taps::States& frameStates() {
        // The held keys and pad bits are written into the states on each read, so a setKey change
        // shows in the very next read.
        return script.input.read([](kit::Taps::States& states) {
            kit::putKeys(script.keys.data(), states);
            for (int index = 1; index <= 2; ++index) kit::putPad(index, script.pads[static_cast<size_t>(index)], states);
        });
    }

    // The actions whose frame has come, in the order they were scheduled; an action may
    // schedule more.
    static void runScheduled() {
        // i moves on only past actions not yet due; an erase leaves i on the next action, and
        // actions added while running are seen in the same pass.
        for (size_t i = 0; i < script.scheduled.size();) {
            if (script.scheduled[i].frame > script.frames) {
                ++i;
                continue;
            }
            // Moved out and erased before it runs, so an action that schedules more or calls
            // reset() changes the vector without touching the running action.
            std::function<void()> action = std::move(script.scheduled[i].action);
            script.scheduled.erase(script.scheduled.begin() + static_cast<long>(i));
            action();
        }
    }

    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool closed_ = false;
};

// Null when the current backend is not the headless one; the log functions then record nothing.
HeadlessBackend* activeHeadless() {
    return dynamic_cast<HeadlessBackend*>(kit::current());
}

}  // namespace

namespace kit {

std::unique_ptr<Backend> makeHeadlessBackend() { return std::make_unique<HeadlessBackend>(); }

void logText(int x, int y, const std::string& utf8, uint32_t color, const TextBoxEdges& box) {
    if (!activeHeadless()) return;
    headless::TextShown shown{x, y, utf8, color, {}, {box[0], box[1], box[2], box[3]}};
    int widest = 0;
    int lines = 0;
    // start <= size means "" counts as one line of width 0 and a trailing newline adds an empty
    // last line. For example, "ab  \ncde" has widths 16 and 24, so at (x, y) it covers (x,
    // y)-(x+24, y+32).
    for (size_t start = 0; start <= utf8.size(); ++lines) {
        size_t end = utf8.find('\n', start);
        if (end == std::string::npos) end = utf8.size();
        // Blanks at a line's end take no room on the screen.
        size_t inkEnd = end;
        while (inkEnd > start && (utf8[inkEnd - 1] == ' ' || utf8[inkEnd - 1] == '\r')) --inkEnd;
        widest = std::max(widest, 8 * sys::cp932Length(utf8.substr(start, inkEnd - start)));
        // On the last line end is size, so start passes it and the loop ends.
        start = end + 1;
    }
    shown.drawn = {x, y, x + widest, y + 16 * lines};
    script.texts.push_back(shown);
}

void logImage(int x, int y, int handle, bool mirrored) {
    if (activeHeadless()) script.images.push_back({x, y, handle, mirrored});
}

void logSound(const std::string& name, bool music, bool loops) {
    if (activeHeadless()) script.sounds.push_back({script.frames, name, music, loops});
}

void logMessage(const std::string& text, const std::string& caption, int style) {
    if (activeHeadless()) script.messages.push_back({text, caption, style});
}

// Only texts and pictures are cleared; messages and sounds keep their logs.
void logClear() {
    script.texts.clear();
    script.images.clear();
}

}  // namespace kit

namespace headless {

void use() {
    reset();
    kit::chooseHeadless(true);
}

// Scheduled actions, queues and logs all go with the old script.
void reset() { script = Script{}; }

void setKey(int code, bool down) {
    if (code < 0 || code >= 256) return;
    // Only a key newly going down counts as keyboard use for pointerShown; holding or releasing
    // does not.
    if (down && !script.keys[static_cast<size_t>(code)]) script.pointer.keyUsed();
    script.keys[static_cast<size_t>(code)] = down ? 1 : 0;
}

void clearKeys() { script.keys.fill(0); }

void tapKey(int code) {
    if (code < 0 || code >= 256) return;
    // Queues a press without touching the held state in script.keys.
    script.input.pressed(kit::Taps::keySource(code));
    script.pointer.keyUsed();
}

void tapPad(int index, uint32_t bits) {
    if (index < 1 || index > 2) return;
    // Each set bit becomes a press of its own: 0b101 queues bits 0 and 2, handed over on
    // successive frames.
    for (int bit = 0; bit < 32; ++bit)
        if ((bits >> bit) & 1u) script.input.pressed(kit::Taps::padSource(index, bit));
    if (bits != 0) script.pointer.keyUsed();
    // padCount is only ever raised here, never lowered.
    if (script.padCount < index) script.padCount = index;
}

void atFrame(int frame, std::function<void()> action) { script.scheduled.push_back({frame, std::move(action)}); }

void setPad(int index, uint32_t bits) {
    if (index < 1 || index > 2) return;
    // Only newly set bits count as use: 0b01 to 0b11 does; releasing a bit does not.
    if (bits & ~script.pads[static_cast<size_t>(index)]) script.pointer.keyUsed();
    script.pads[static_cast<size_t>(index)] = bits;
    if (script.padCount < index) script.padCount = index;
}

void setPadCount(int count) { script.padCount = count; }

void movePointer(int x, int y) { script.pointer.add({kit::PointerEvent::Kind::Move, x, y, 0}); }
void shiftPointer(int x, int y) { script.pointer.add({kit::PointerEvent::Kind::Shift, x, y, 0}); }
void pointerLeaves() { script.pointer.add({kit::PointerEvent::Kind::Leave, 0, 0, 0}); }

void pressButton(uint32_t button, int x, int y) {
    script.pointer.add({kit::PointerEvent::Kind::Press, x, y, button});
}
void releaseButton(uint32_t button, int x, int y) {
    script.pointer.add({kit::PointerEvent::Kind::Release, x, y, button});
}
// Three queued events; the press and the release reach successive frames, the move with the press.
void click(int x, int y, uint32_t button) {
    movePointer(x, y);
    pressButton(button, x, y);
    releaseButton(button, x, y);
}
void turnWheel(int x, int y) { script.pointer.add({kit::PointerEvent::Kind::Wheel, x, y, 0}); }
bool pointerShown() { return script.pointer.shown(); }

// A negative ms wraps like the 32-bit counter.
void setTicks(int ms) { script.ticks = static_cast<uint32_t>(ms); }
void advance(int ms) { script.ticks += static_cast<uint32_t>(ms); }
void setAutoAdvance(int msPerFrame) { script.autoAdvance = msPerFrame; }
void requestClose() { script.closeRequested = true; }
void setDrawing(bool on) { script.drawing = on; }
void setAudio(Audio audio) { script.audio = audio; }
void setUsableDesktop(int width, int height) {
    script.desktopWidth = width;
    script.desktopHeight = height;
}

// Stored inverted: true here means the font copies elsewhere are not looked for.
void fontOnlyInTheGameFolder(bool on) { script.fontElsewhere = !on; }

void answerDialogsInWindow(bool on) { script.dialogsInWindow = on; }

void setDateTime(const std::string& dateTime) { script.dateTime = dateTime; }
void queueMessageAnswer(int answer) { script.messageAnswers.push_back(answer); }
void queueLineString(int result, const std::string& utf8) { script.stringAnswers.push_back({result, utf8}); }
void queueLineNumber(int result) { script.numberAnswers.push_back(result); }

const std::vector<MessageShown>& messages() { return script.messages; }
void clearMessages() { script.messages.clear(); }
const std::vector<LineInputShown>& lineInputs() { return script.lineInputs; }
const std::vector<TextShown>& texts() { return script.texts; }
const std::vector<ImageDrawn>& images() { return script.images; }
const std::vector<SoundPlayed>& sounds() { return script.sounds; }
void clearSounds() { script.sounds.clear(); }

// A substring match over every text drawn since the last clear.
bool shown(const std::string& utf8) {
    for (const TextShown& t : script.texts)
        if (t.text.find(utf8) != std::string::npos) return true;
    return false;
}

std::vector<TextShown> overflows() {
    std::vector<TextShown> out;
    for (const TextShown& t : script.texts) {
        const Box& d = t.drawn;
        if (d.x2 == d.x1) continue;  // nothing but blanks
        const Box& b = t.box;
        // x2 and y2 are excluded on both boxes, so text that reaches the box edge exactly still
        // fits.
        if (d.x1 < b.x1 || d.y1 < b.y1 || d.x2 > b.x2 || d.y2 > b.y2) out.push_back(t);
    }
    return out;
}

// For example: "Start" covers (10,10)-(50,26) beyond its box (0,0)-(40,480).
std::string describeOverflow(const TextShown& t) {
    auto box = [](const Box& b) {
        char corners[64];
        std::snprintf(corners, sizeof corners, "(%d,%d)-(%d,%d)", b.x1, b.y1, b.x2, b.y2);
        return std::string(corners);
    };
    std::string line = "\"";
    line += t.text;
    line += "\" covers ";
    line += box(t.drawn);
    line += " beyond its box ";
    line += box(t.box);
    return line;
}

// Reads one pixel through the renderer and drops alpha; outside the canvas or without the headless
// backend the answer is 0, the same as black.
uint32_t pixel(int x, int y) {
    HeadlessBackend* b = activeHeadless();
    if (!b || x < 0 || y < 0 || x >= 640 || y >= 480) return 0;
    SDL_Rect area{x, y, 1, 1};
    uint32_t value = 0;
    SDL_RenderReadPixels(b->renderer(), &area, SDL_PIXELFORMAT_ARGB8888, &value, 4);
    return value & 0xFFFFFF;
}

bool savePng(const std::string& path) {
    HeadlessBackend* b = activeHeadless();
    if (!b) return false;
    // false also when SDL_image fails to write the file.
    return IMG_SavePNG(b->surface(), path.c_str()) == 0;
}

int framesPresented() { return script.frames; }

// 0 until sys::setWindowScale is first called.
int windowScale() { return script.windowScale; }

}  // namespace headless
