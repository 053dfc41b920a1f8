// The sys and in operations: they hand every call to the backend chosen at start-up.
#include <algorithm>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <memory>

#include "platform/backend.h"
#include "platform/kit.h"

namespace {

// The chosen backend, or null before a successful init() and after end(); every call below checks
// it and falls back to a neutral answer.
std::unique_ptr<kit::Backend> active;
// Read only by init(); end() sets it back, so the next init() picks the SDL backend unless
// headless is chosen again.
bool headlessChosen = false;
std::string windowTitle = "Vortmark";
sys::DialogHandler dialogHandler;
std::function<void()> frameWork;
// Set while the frame work runs, so frame work that itself pumps or opens a modal does not run
// again nested inside itself.
bool inFrameWork = false;

std::string localDateTime() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}
// Raised once per ended modal by ended(); readers only compare it for a change, so wrapping round
// does no harm.
unsigned modalCount = 0;

// What the player did with the mouse in the frame that opens a modal box belongs to that frame,
// and what answered the box to the box: neither acts again on the screen behind it.
void settlePointer() {
    if (active) active->settlePointer();
}

// Counts a modal's end as it hands its answer back.
int ended(int answer) {
    ++modalCount;
    settlePointer();
    return answer;
}

}  // namespace

namespace kit {

std::string Backend::dateTime() const { return localDateTime(); }

Backend* current() { return active.get(); }

void chooseHeadless(bool on) { headlessChosen = on; }

void runFrameWork() {
    // Also returns when no work is set.
    if (!frameWork || inFrameWork) return;
    inFrameWork = true;
    frameWork();
    inFrameWork = false;
}

}  // namespace kit

namespace sys {

void windowed(int) {
    // The game only ever runs in a window.
}

void setFullscreen(bool on) {
    if (active) active->setFullscreen(on);
}

bool fullscreen() { return active && active->fullscreen(); }

void setWindowScale(int scale) {
    if (active) active->setWindowScale(scale);
}

int largestWindowScale() { return active ? active->largestWindowScale() : 1; }

void setTitle(const std::string& title) { windowTitle = title; }

int init() {
    // A second init() keeps the running backend and reports success.
    if (active) return 0;
    std::unique_ptr<kit::Backend> backend = headlessChosen ? kit::makeHeadlessBackend() : kit::makeSdlBackend();
    // On failure the new backend is dropped and active stays null, so every call keeps its
    // fallback.
    if (backend->start(windowTitle) != 0) return -1;
    active = std::move(backend);
    // The canvas takes the renderer of the backend now active.
    kit::canvasStart(active->renderer());
    return 0;
}

void end() {
    if (!active) return;
    // Sound and canvas stop before the backend whose renderer the canvas was started with.
    kit::soundStop();
    kit::canvasStop();
    active->stop();
    active.reset();
    // The window title is kept for the next init(); the choice of backend, the dialog handler and
    // the frame work are not.
    headlessChosen = false;
    dialogHandler = nullptr;
    frameWork = nullptr;
}

int pump() {
    kit::runFrameWork();
    // The frame work runs even without a backend; the answer is then -1, as for a closed window.
    return active ? active->pump() : -1;
}

void setFrameWork(std::function<void()> work) { frameWork = std::move(work); }

int ticks() { return active ? active->ticks() : 0; }

std::string dateTime() { return active ? active->dateTime() : localDateTime(); }

int messageBox(const std::string& text, const std::string& caption, int style) {
    if (!active) {
        std::cerr << caption << ": " << text << "\n";
        // Without a window the text goes to standard error and the box takes its default: kIdNo
        // for yes/no, kIdOk for every other style.
        return style == kBoxYesNoDefaultNo ? kIdNo : kIdOk;
    }
    kit::logMessage(text, caption, style);
    settlePointer();
    // The handler is asked only when the backend can show dialogs in its window; otherwise the
    // system's box answers.
    if (dialogHandler && active->dialogsInWindow()) return ended(dialogHandler(text, caption, style));
    return ended(active->messageBox(text, caption, style));
}

void setDialogHandler(DialogHandler handler) { dialogHandler = std::move(handler); }

unsigned modalsEnded() { return modalCount; }

bool listFiles(const std::string& folder, const std::string& extension, std::vector<std::string>& names) {
    names.clear();
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec);
    if (ec) return false;
    for (; it != std::filesystem::directory_iterator(); it.increment(ec)) {
        if (ec) return false;
        std::error_code typeError;
        // An entry whose type cannot be read is skipped, not counted as a failure.
        if (!it->is_regular_file(typeError)) continue;
        // With ".vmk", "a.vmk" is kept but ".vmk" itself is not, since the name must be longer
        // than the extension.
        std::string name = it->path().filename().string();
        // Exact match: the name is later opened with this very extension appended.
        if (name.size() > extension.size() && name.compare(name.size() - extension.size(), extension.size(), extension) == 0)
            names.push_back(name);
    }
    if (ec) return false;
    std::sort(names.begin(), names.end());
    return true;
}

}  // namespace sys

namespace in {

void keys(uint8_t out[256]) {
    // Zeroed first, so without a backend every key reads as up.
    std::memset(out, 0, 256);
    if (active) active->keys(out);
}

uint32_t pad(int index) { return active ? active->pad(index) : 0; }

int padCount() { return active ? active->padCount() : 0; }

in::Mouse mouse() { return active ? active->mouse() : Mouse{}; }

void forgetMouseButtons() {
    if (active) active->forgetMouseButtons();
}

int lineString(int x, int y, int maxBytes, std::string& out, bool cancelAllowed) {
    if (!active) return -1;
    settlePointer();
    // The pointer is settled before the entry opens and again, through ended(), after it closes.
    return ended(active->lineString(x, y, maxBytes, out, cancelAllowed));
}

int lineNumber(int x, int y, int minValue, int maxValue, bool cancelAllowed) {
    if (!active) return -1;
    settlePointer();
    return ended(active->lineNumber(x, y, minValue, maxValue, cancelAllowed));
}

}  // namespace in
