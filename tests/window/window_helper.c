/* Two things the smoke test needs from the X server that xdotool cannot do:
 *
 *   window_helper close WINDOW-ID   asks the window to close the way a window manager's close
 *                                   button does (a WM_DELETE_WINDOW message). Xvfb runs no window
 *                                   manager, and xdotool can only destroy a window outright, which
 *                                   the program sees as a broken display connection.
 *   window_helper watch             prints one line for every top-level window that is mapped
 *                                   (made visible) from now on, until it is stopped, so a test
 *                                   can tell that a program never showed a window at all.
 */
#include <X11/Xlib.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int closeWindow(Display* display, Window window) {
    XEvent event;
    memset(&event, 0, sizeof event);
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long)XInternAtom(display, "WM_DELETE_WINDOW", False);
    event.xclient.data.l[1] = CurrentTime;
    Status sent = XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
    return sent ? 0 : 1;
}

static int watchMaps(Display* display) {
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);
    printf("watching\n");
    fflush(stdout);
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MapNotify) {
            printf("mapped 0x%lx\n", (unsigned long)event.xmap.window);
            fflush(stdout);
        }
    }
    return 0;
}

int main(int argc, char** argv) {
    int closing = argc == 3 && strcmp(argv[1], "close") == 0;
    int watching = argc == 2 && strcmp(argv[1], "watch") == 0;
    if (!closing && !watching) {
        fprintf(stderr, "usage: window_helper close WINDOW-ID | window_helper watch\n");
        return 2;
    }
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "window_helper: no display\n");
        return 1;
    }
    int result = closing ? closeWindow(display, (Window)strtoul(argv[2], NULL, 0)) : watchMaps(display);
    XCloseDisplay(display);
    return result;
}
