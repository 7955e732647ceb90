#include "FakeInput.h"

#include <dlfcn.h>

#include <chrono>
#include <thread>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

// The test executables are not linked with Xlib or the test extension, so both are
// opened at run time.
namespace qstest {

struct FakeInput::Api {
    void* x11 = nullptr;
    void* xtst = nullptr;
    Display* display = nullptr;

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
    int (*fakeKey)(Display*, unsigned, Bool, unsigned long);
    int (*fakeButton)(Display*, unsigned, Bool, unsigned long);

    template <typename F> bool load(void* lib, F& f, const char* name) {
        f = reinterpret_cast<F>(dlsym(lib, name));
        return f != nullptr;
    }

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
            load(x11, setErrorHandler, "XSetErrorHandler") &&
            load(xtst, fakeKey, "XTestFakeKeyEvent") &&
            load(xtst, fakeButton, "XTestFakeButtonEvent");
        if (!loaded) return false;
        display = openDisplay(nullptr);
        return display != nullptr;
    }

    ~Api() {
        if (display) closeDisplay(display);
        if (xtst) dlclose(xtst);
        if (x11) dlclose(x11);
    }
};

namespace {
// A focus request can race the window's mapping; such errors must not end the test.
int ignoreErrors(Display*, XErrorEvent*) {
    return 0;
}
} // namespace

FakeInput::FakeInput(unsigned long init_window) : api(new Api), window(init_window) {
    if (!api->open())
        api.reset();
    else
        api->setErrorHandler(ignoreErrors);
}

FakeInput::~FakeInput() = default;

bool FakeInput::ok() const {
    return api != nullptr;
}

bool FakeInput::key(const std::string& name, bool down) {
    KeySym sym = api->stringToKeysym(name.c_str());
    if (sym == NoSymbol) return false;
    KeyCode code = api->keysymToKeycode(api->display, sym);
    if (code == 0) return false;
    api->fakeKey(api->display, code, down ? True : False, CurrentTime);
    api->sync(api->display, False);
    return true;
}

void FakeInput::button(unsigned int number, bool down) {
    api->fakeButton(api->display, number, down ? True : False, CurrentTime);
    api->sync(api->display, False);
}

void FakeInput::moveTo(int x, int y) {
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
    api->sendEvent(api->display, window, False, NoEventMask, &event);
    api->sync(api->display, False);
}

void FakeInput::focus() {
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

} // namespace qstest
