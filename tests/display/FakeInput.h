#ifndef QS_FAKE_INPUT_H
#define QS_FAKE_INPUT_H

#include <memory>
#include <string>
#include <vector>

// Real keyboard and mouse input for the window tests, sent through the X test
// extension on a connection of its own. Each call returns once the X server has
// handled it, so the window's queue and the key and button state already show it.
namespace qstest {

class FakeInput {
public:
    /// Connects to $DISPLAY; `window` is the window's X id (sf::Window::getSystemHandle).
    explicit FakeInput(unsigned long window);
    ~FakeInput();
    FakeInput(const FakeInput&) = delete;
    FakeInput& operator=(const FakeInput&) = delete;

    /// Whether the X test extension could be reached.
    bool ok() const;

    /// Presses or releases the key of an X key name ("a", "F11", "KP_Add"); false when no key
    /// of the keyboard has it.
    bool key(const std::string& name, bool down);
    /// Presses or releases an X pointer button (1 left, 2 middle, 3 right, 8 and 9 extra).
    void button(unsigned int number, bool down);
    /// Moves the pointer to a pixel of the window.
    void moveTo(int x, int y);
    /// Asks the window to close, as a window manager does (WM_DELETE_WINDOW).
    void requestClose();
    /// Gives the window the keyboard focus once it is on the screen.
    void focus();
    /// Takes the keyboard focus from every window.
    void unfocus();
    /// What the X server shows of the window: its pixels' bytes as the server holds them,
    /// empty when they cannot be read.
    std::vector<unsigned char> windowPixels();

private:
    struct Api;
    std::unique_ptr<Api> api;
    unsigned long window;
};

/// An X server of the test's own, so that the keys and buttons it holds reach no other
/// test running at the same time. Sets $DISPLAY to it; it ends with the test's process.
class PrivateXServer {
public:
    PrivateXServer();
    ~PrivateXServer();
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    /// Whether the server started and $DISPLAY names it.
    bool ok() const { return pid > 0; }

private:
    int pid = -1;
};

} // namespace qstest

#endif
