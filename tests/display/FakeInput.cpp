/*
 * Drives a window with synthetic keyboard, pointer and close events over an X connection of its
 * own, and starts an Xvfb for a test to run on. Xlib and XTest functions are looked up at run time
 * into a table that the input calls go through. When part of the table is missing it is dropped,
 * so ok() has to be true before the other calls are made. A private server has to be constructed
 * before the window and the input connection, because its constructor sets the DISPLAY they
 * connect to.
 */
#include "FakeInput.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

// The test executables are not linked with Xlib or the test extension, so both are
// opened at run time.
namespace qstest {

struct FakeInput::Api {
    void* x11 = nullptr;
    void* xtst = nullptr;
    Display* display = nullptr;

    // These pointers are unset until open() fills them, and a failed lookup leaves the later ones
    // unset. None may be called unless open() returned true.
    Display* (*openDisplay)(const char*);
    int (*closeDisplay)(Display*);
    int (*sync)(Display*, Bool);
    KeySym (*stringToKeysym)(const char*);
    KeyCode (*keysymToKeycode)(Display*, KeySym);
    int (*warpPointer)(Display*, Window, Window, int, int, unsigned, unsigned, int, int);
    Atom (*internAtom)(Display*, const char*, Bool);
    Status (*sendEvent)(Display*, Window, Bool, long, XEvent*);
    int (*setInputFocus)(Display*, Window, int, Time);
    Status (*getWindowAttributes)(Display*, Window, XWindowAttributes*);
    int (*(*setErrorHandler)(int (*)(Display*, XErrorEvent*)))(Display*, XErrorEvent*);
    XImage* (*getImage)(Display*, Drawable, int, int, unsigned, unsigned, unsigned long, int);
    int (*fakeKey)(Display*, unsigned, Bool, unsigned long);
    int (*fakeButton)(Display*, unsigned, Bool, unsigned long);

    // F is deduced from the member passed in, so the cast takes the signature declared above. The
    // compiler cannot check that signature against the library.
    template <typename F> bool load(void* lib, F& f, const char* name) {
        f = reinterpret_cast<F>(dlsym(lib, name));
        return f != nullptr;
    }

    // Stops at the first thing missing. What was opened by then is already in the members, so the
    // destructor releases it.
    bool open() {
        x11 = dlopen("libX11.so.6", RTLD_NOW);
        xtst = dlopen("libXtst.so.6", RTLD_NOW);
        if (!x11 || !xtst) return false;
        bool loaded =
            load(x11, openDisplay, "XOpenDisplay") && load(x11, closeDisplay, "XCloseDisplay") &&
            load(x11, sync, "XSync") && load(x11, stringToKeysym, "XStringToKeysym") &&
            load(x11, keysymToKeycode, "XKeysymToKeycode") &&
            load(x11, warpPointer, "XWarpPointer") && load(x11, internAtom, "XInternAtom") &&
            load(x11, sendEvent, "XSendEvent") && load(x11, setInputFocus, "XSetInputFocus") &&
            load(x11, getWindowAttributes, "XGetWindowAttributes") &&
            load(x11, setErrorHandler, "XSetErrorHandler") && load(x11, getImage, "XGetImage") &&
            load(xtst, fakeKey, "XTestFakeKeyEvent") &&
            load(xtst, fakeButton, "XTestFakeButtonEvent");
        if (!loaded) return false;
        // A null name makes Xlib take the display from $DISPLAY.
        display = openDisplay(nullptr);
        return display != nullptr;
    }

    ~Api() {
        // A display that is set implies that the whole table was loaded, so closeDisplay is valid
        // here. The connection has to go before the code that serves it is unloaded.
        if (display) closeDisplay(display);
        if (xtst) dlclose(xtst);
        if (x11) dlclose(x11);
    }
};

namespace {
// A focus request can race the window's mapping; such errors must not end the test.
int ignoreErrors(Display*, XErrorEvent*) {
    // Xlib ignores the value. Returning at all is what matters, since the default handler ends the
    // process.
    return 0;
}
} // namespace

// A failed open() leaves api null, which is what ok() reports. The error handler is one per
// process, so it also covers the window library's connection.
FakeInput::FakeInput(unsigned long init_window) : api(new Api), window(init_window) {
    if (!api->open())
        api.reset();
    else
        api->setErrorHandler(ignoreErrors);
}

// Defaulted here because unique_ptr needs the complete Api to delete it.
FakeInput::~FakeInput() = default;

bool FakeInput::ok() const {
    return api != nullptr;
}

// Goes from name to key symbol to the keyboard's key code. No modifier is added: "A" presses the
// same key as "a", without Shift.
bool FakeInput::key(const std::string& name, bool down) {
    KeySym sym = api->stringToKeysym(name.c_str());
    if (sym == NoSymbol) return false;
    KeyCode code = api->keysymToKeycode(api->display, sym);
    if (code == 0) return false;
    // The last argument is a delay in milliseconds. CurrentTime is 0, so the event is sent at
    // once.
    api->fakeKey(api->display, code, down ? True : False, CurrentTime);
    api->sync(api->display, False);
    return true;
}

void FakeInput::button(unsigned int number, bool down) {
    api->fakeButton(api->display, number, down ? True : False, CurrentTime);
    api->sync(api->display, False);
}

void FakeInput::moveTo(int x, int y) {
    // With no source window the move is unconditional, and x and y count from the target window's
    // top left corner.
    api->warpPointer(api->display, None, window, 0, 0, 0, 0, x, y);
    api->sync(api->display, False);
}

void FakeInput::requestClose() {
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = api->internAtom(api->display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] =
        static_cast<long>(api->internAtom(api->display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the message to the client that created the
    // window, whatever events it selected.
    api->sendEvent(api->display, window, False, NoEventMask, &event);
    api->sync(api->display, False);
}

std::vector<unsigned char> FakeInput::windowPixels() {
    XWindowAttributes attributes;
    if (!api->getWindowAttributes(api->display, window, &attributes)) return {};
    XImage* p_image =
        api->getImage(api->display, window, 0, 0, static_cast<unsigned>(attributes.width),
                      static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (!p_image) return {};
    const unsigned char* data = reinterpret_cast<const unsigned char*>(p_image->data);
    // The copy includes the padding at the end of each row, and has to be made before the image
    // and its data are freed.
    std::vector<unsigned char> pixels(data, data + p_image->bytes_per_line * p_image->height);
    p_image->f.destroy_image(p_image);
    return pixels;
}

void FakeInput::focus() {
    // Waits at most 200 times 5 ms, about a second, for the window to be viewable. The request is
    // made even after that.
    for (int i = 0; i < 200; i++) {
        XWindowAttributes attributes;
        if (api->getWindowAttributes(api->display, window, &attributes) &&
            attributes.map_state == IsViewable)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    api->setInputFocus(api->display, window, RevertToParent, CurrentTime);
    api->sync(api->display, False);
}

void FakeInput::unfocus() {
    api->setInputFocus(api->display, None, RevertToNone, CurrentTime);
    api->sync(api->display, False);
}

PrivateXServer::PrivateXServer() {
    int fds[2];
    if (pipe(fds) != 0) return;
    // Xvfb picks a free display itself and writes its number to the pipe once it listens.
    std::string fd = std::to_string(fds[1]);
    // With -terminate it leaves once the last connection closes: at the latest when this
    // process ends, after the window library has let go of it.
    const char* args[] = {"Xvfb",         "-displayfd", fd.c_str(), "-screen",    "0",
                          "1280x1024x24", "-nolisten",  "tcp",      "-terminate", nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // The child keeps the write end under the number given in its arguments.
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    // The sanitizer run preloads its runtime into the tests; the server must not get it.
    std::vector<char*> env;
    for (char** e = environ; *e; e++)
        if (std::strncmp(*e, "LD_PRELOAD=", 11) != 0) env.push_back(*e);
    env.push_back(nullptr);
    pid_t child = -1;
    int spawned =
        posix_spawnp(&child, "Xvfb", &actions, nullptr, const_cast<char**>(args), env.data());
    posix_spawn_file_actions_destroy(&actions);
    // Without closing this copy, a server that dies early would give no end of file, and the loop
    // below would wait for its timeout.
    close(fds[1]);

    std::string number;
    pollfd reader = {fds[0], POLLIN, 0};
    // Waits up to 10 s for each byte. The bytes "99" and a newline give the number 99, and DISPLAY
    // becomes ":99".
    while (spawned == 0 && poll(&reader, 1, 10000) > 0) {
        char c;
        if (read(fds[0], &c, 1) != 1 || c == '\n') break;
        number += c;
    }
    close(fds[0]);
    if (spawned != 0) return;
    pid = child;
    // The server died or stayed silent. It is stopped and reaped, and pid goes back to -1 so that
    // ok() is false.
    if (number.empty()) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        pid = -1;
        return;
    }
    setenv("DISPLAY", (":" + number).c_str(), 1);
    // A connection held until the process ends keeps the server from ending whenever the
    // window library closes its short-lived ones.
    static Display* keep_alive = nullptr;
    void* x11 = dlopen("libX11.so.6", RTLD_NOW);
    auto openDisplay =
        x11 ? reinterpret_cast<Display* (*)(const char*)>(dlsym(x11, "XOpenDisplay")) : nullptr;
    if (openDisplay) keep_alive = openDisplay(nullptr);
    if (!keep_alive) pid = -1;
}

// Stopping the server here would break the window library's connection, which stays open
// until the process ends; the server ends itself then.
PrivateXServer::~PrivateXServer() = default;

} // namespace qstest
