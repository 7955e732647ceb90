// The input manager: the key map, the events, and real X keyboard and mouse input reaching
// objects through a window on an X server of the test's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Window/Event.hpp>

#include "DisplayTestSupport.h"
#include "FakeInput.h"
#include "TestSupport.h"
#include "core/Config.h"
#include "core/GameManager.h"
#include "core/LogManager.h"
#include "core/utility.h"
#include "media/DisplayManager.h"
#include "media/InputManager.h"
#include "world/Object.h"
#include "world/WorldManager.h"

namespace {

using qs::EventKeyboard;
using qs::EventMouse;
using qs::InputManager;
using qs::Vector;

// One delivered event, flattened for comparison.
struct Seen {
    // Tells the two kinds apart, since the action and code numbers of keys and mouse buttons may
    // coincide.
    bool keyboard;
    int action;
    int code; // the key, or the mouse button
    // Cells, not pixels. They stay 0 for keys, so comparing them does no harm there.
    float x = 0, y = 0;

    // Compares positions exactly. The tests that rely on this choose pixels that fall on whole
    // cells, such as 640 / 12.8 = 50 and 384 / 32 = 12.
    bool operator==(const Seen& o) const {
        return keyboard == o.keyboard && action == o.action && code == o.code && x == o.x &&
               y == o.y;
    }
};

// GoogleTest finds this by the argument's type and uses it to print the reports when a comparison
// of vectors fails.
std::ostream& operator<<(std::ostream& os, const Seen& s) {
    return os << (s.keyboard ? "key" : "mouse") << "(action " << s.action << ", " << s.code << ", "
              << s.x << "," << s.y << ")";
}

Seen key(int action, int code) {
    return {true, action, code};
}
Seen mouse(int action, int button, float x, float y) {
    return {false, action, button, x, y};
}

// Keeps every keyboard and mouse event it receives in the order of arrival, so a test can compare
// a whole poll, order included, with one expected list.
class Recorder : public qs::Object {
public:
    Recorder() {
        registerInterest(qs::KEYBOARD_EVENT);
        registerInterest(qs::MOUSE_EVENT);
    }
    int eventHandler(const qs::Event* p_event) override {
        // The cast picks the kind by the event's class rather than its type string. Other events
        // fall through to the 0 at the end.
        if (auto p_key = dynamic_cast<const EventKeyboard*>(p_event)) {
            seen.push_back(key(p_key->getKeyboardAction(), p_key->getKey()));
            return 1;
        }
        if (auto p_mouse = dynamic_cast<const EventMouse*>(p_event)) {
            Vector at = p_mouse->getMousePosition();
            seen.push_back(
                mouse(p_mouse->getMouseAction(), p_mouse->getMouseButton(), at.getX(), at.getY()));
            return 1;
        }
        return 0;
    }
    // Grows until a test clears it. The fixture's step() does so before each poll.
    std::vector<Seen> seen;
};

// Builds the full expected table first and then compares every code with it, so a wrong entry
// shows up as well as a missing one. Codes start at -1, SFML's unknown key, hence the index of
// code + 1 throughout.
TEST(KeyMap, EverySfmlCodeMapsToItsEngineKeyOrCodePlus97) {
    // SFML code -> engine key, for the codes that have one.
    const std::pair<int, qs::Key> mapped[] = {
        {57, qs::SPACE},         {58, qs::ENTER},      {36, qs::ESCAPE},
        {60, qs::TAB},           {71, qs::LEFT_ARROW}, {72, qs::RIGHT_ARROW},
        {73, qs::UP_ARROW},      {74, qs::DOWN_ARROW}, {100, qs::PAUSE},
        {68, qs::MINUS},         {67, qs::PLUS},       {54, qs::TILDE},
        {50, qs::PERIOD},        {49, qs::COMMA},      {52, qs::SLASH},
        {55, qs::EQUAL},         {53, qs::BACKSLASH},  {69, qs::MULTIPLY},
        {51, qs::QUOTE},         {48, qs::SEMICOLON},  {37, qs::LEFT_CONTROL},
        {41, qs::RIGHT_CONTROL}, {38, qs::LEFT_SHIFT}, {42, qs::RIGHT_SHIFT},
        {59, qs::BACKSPACE},     {26, qs::NUM0},
    };
    // 102 entries for the codes -1 to 100.
    std::vector<int> expected(102);
    // The default for all codes. The lines below overwrite those that have an engine key, so they
    // have to come after it.
    for (int code = -1; code <= 100; code++) expected[code + 1] = code + 97;
    for (const auto& m : mapped) expected[m.first + 1] = m.second;
    // SFML numbers the letters from 0, so B, code 1, sits at index 2 and is expected to give qs::A
    // + 1.
    for (int i = 0; i < 26; i++) expected[i + 1] = qs::A + i;
    // SFML puts 0 before 1 to 9, at code 26, while this loop needs only NUM1 to NUM9 to be
    // consecutive. NUM0 is therefore in the list of pairs.
    for (int i = 0; i < 9; i++) expected[27 + i + 1] = qs::NUM1 + i;
    // F1 is SFML code 85 and F12 is 96.
    for (int i = 0; i < 12; i++) expected[85 + i + 1] = qs::F1 + i;

    for (sf::Event::EventType type : {sf::Event::KeyPressed, sf::Event::KeyReleased}) {
        for (int code = -1; code <= 100; code++) {
            sf::Event event;
            event.type = type;
            // The four flags are the modifiers Alt, Control, Shift and System, all up.
            event.key = {static_cast<sf::Keyboard::Key>(code), false, false, false, false};
            EventKeyboard keyboard = InputManager::toEventKeyboard(event);
            EXPECT_EQ(keyboard.getKey(), expected[code + 1]) << "SFML code " << code;
            // The conversion fills in the key only. A press and a release both leave the action
            // undefined.
            EXPECT_EQ(keyboard.getKeyboardAction(), qs::UNDEFINED_KEYBOARD_ACTION);
        }
    }
    // Codes past the table are shifted too, never indexed (kept within what SFML's key type
    // can hold).
    for (int code : {101, 127, -50, -128}) {
        sf::Event event;
        event.type = sf::Event::KeyPressed;
        event.key.code = static_cast<sf::Keyboard::Key>(code);
        // For example, 101 gives 198 and -128 gives -31, so a negative result is accepted too.
        EXPECT_EQ(InputManager::toEventKeyboard(event).getKey(), code + 97);
    }
}

// Converts B one level below the threshold and A at it. The first must leave no line and the
// second must leave one.
TEST(KeyMap, LogsTheKeyAtLevelFifteen) {
    qs::LogManager::getInstance().startUp();
    sf::Event event;
    event.type = sf::Event::KeyPressed;
    event.key.code = sf::Keyboard::B;
    qs::LogManager::getInstance().setLogLevel(14);
    InputManager::toEventKeyboard(event);
    qs::LogManager::getInstance().setLogLevel(15);
    event.key.code = sf::Keyboard::A;
    InputManager::toEventKeyboard(event);
    qs::LogManager::getInstance().shutDown();
    // Read after the log manager has shut down. Tests that read the log while it is still open
    // call flush() first.
    std::vector<std::string> lines = qstest::logMessages();
    // A is engine key 36, which is the character '$'; B is 37, '%'.
    EXPECT_TRUE(qstest::hasLine(lines, "InputManager::toEventKeyboard(): Keyboard event '$' (0)"));
    EXPECT_FALSE(qstest::hasLine(lines, "InputManager::toEventKeyboard(): Keyboard event '%' (1)"));
}

TEST(KeyText, PrintableKeysGiveTheirCharacter) {
    const std::pair<qs::Key, const char*> cases[] = {
        {qs::SPACE, " "},
        {qs::MINUS, "-"},
        {qs::PLUS, "+"},
        {qs::TILDE, "~"},
        {qs::PERIOD, "."},
        {qs::COMMA, ","},
        {qs::SLASH, "/"},
        {qs::EQUAL, "="},
        {qs::BACKSLASH, "\\"},
        {qs::MULTIPLY, "*"},
        {qs::QUOTE, "\""},
        {qs::SEMICOLON, ";"},
        {qs::A, "A"},
        {qs::M, "M"},
        {qs::Z, "Z"},
        {qs::NUM1, "1"},
        {qs::NUM9, "9"},
        {qs::NUM0, "0"},
        {qs::ENTER, ""},
        {qs::ESCAPE, ""},
        {qs::TAB, ""},
        {qs::UP_ARROW, ""},
        {qs::PAUSE, ""},
        {qs::LEFT_SHIFT, ""},
        {qs::F1, ""},
        {qs::F12, ""},
        {qs::BACKSPACE, ""},
        {qs::UNDEFINED_KEY, ""},
        {static_cast<qs::Key>(136), ""},
    };
    // Keys that print nothing give an empty string. So does 136, the number a left Alt press
    // arrives with (39 + 97), which has no engine key.
    for (const auto& c : cases) EXPECT_EQ(qs::toString(c.first), c.second) << c.first;
}

TEST(InputEvents, DefaultsAndTypes) {
    EventKeyboard keyboard;
    EXPECT_EQ(keyboard.getType(), "qs-keyboard");
    EXPECT_EQ(keyboard.getKey(), qs::UNDEFINED_KEY);
    EXPECT_EQ(keyboard.getKeyboardAction(), qs::UNDEFINED_KEYBOARD_ACTION);
    // A plain number has to come back unchanged, because keys without an engine key are carried as
    // their SFML code plus 97.
    keyboard.setKey(static_cast<qs::Key>(200));
    keyboard.setKeyboardAction(qs::KEY_DOWN);
    EXPECT_EQ(keyboard.getKey(), 200);
    EXPECT_EQ(keyboard.getKeyboardAction(), qs::KEY_DOWN);

    EventMouse mouse;
    EXPECT_EQ(mouse.getType(), "qs-mouse");
    EXPECT_EQ(mouse.getMouseAction(), qs::UNDEFINED_MOUSE_ACTION);
    EXPECT_EQ(mouse.getMouseButton(), qs::UNDEFINED_MOUSE_BUTTON);
    EXPECT_EQ(mouse.getMousePosition(), Vector(0, 0));
    mouse.setMouseAction(qs::MOVED);
    mouse.setMouseButton(qs::MIDDLE);
    mouse.setMousePosition(Vector(1.5f, 2));
    EXPECT_EQ(mouse.getMouseAction(), qs::MOVED);
    EXPECT_EQ(mouse.getMouseButton(), qs::MIDDLE);
    EXPECT_EQ(mouse.getMousePosition(), Vector(1.5f, 2));

    InputManager& input = InputManager::getInstance();
    EXPECT_EQ(input.getType(), "InputManager");
    EXPECT_TRUE(input.isValid("qs-keyboard"));
    EXPECT_TRUE(input.isValid("qs-mouse"));
    // "qs-keyboard-network" begins with an accepted type, so this fails if isValid() compares only
    // the start of the name.
    for (const char* other : {"qs-step", "qs-view", "qs-undefined", "qs-keyboard-network", ""})
        EXPECT_FALSE(input.isValid(other)) << other;
}

TEST(InputStartUp, HeadlessStartsAndPollsNothing) {
    qstest::writeHeadlessConfig();
    qs::Config::getInstance().loadConfig();
    qs::LogManager::getInstance().startUp();
    // Level 5 is the lowest at which the started and stopped lines appear, as the test of the
    // levels below shows.
    qs::LogManager::getInstance().setLogLevel(5);
    ASSERT_EQ(qs::DisplayManager::getInstance().startUp(), 0);
    InputManager& input = InputManager::getInstance();
    EXPECT_EQ(input.startUp(), 0);
    EXPECT_TRUE(input.isStarted());
    {
        // The inner scope destroys the recorder before the managers are shut down.
        Recorder recorder;
        input.getInput();
        EXPECT_TRUE(recorder.seen.empty());
    }
    // A second start is refused with -1 and a warning but must not undo the first, so the
    // shutDown() that follows still logs a normal stop.
    EXPECT_EQ(input.startUp(), -1);
    input.shutDown();
    qs::LogManager::getInstance().shutDown();
    std::vector<std::string> lines = qstest::logMessages();
    EXPECT_TRUE(
        qstest::hasLine(lines, "InputManager::startUp(): not doing input since in headless mode."));
    EXPECT_TRUE(qstest::hasLine(lines, "InputManager::startUp(): successfully started."));
    EXPECT_TRUE(
        qstest::hasLine(lines, "InputManager::startup(): Warning! InputManager already started."));
    EXPECT_TRUE(qstest::hasLine(lines, "InputManager::shutDown(): successfully stopped."));
    // Having no window is expected in headless mode, so polling must stay silent about it.
    EXPECT_FALSE(qstest::hasLine(lines, "InputManager::getInput(): DisplayManager unexpectedly "
                                        "returned null window!"));
}

// Finds the level from which each line is written. This test starts no display itself, since input
// in headless mode reads from none.
TEST(InputStartUp, HeadlessLinesAtTheirLevels) {
    qstest::writeHeadlessConfig();
    qs::Config::getInstance().loadConfig();
    const std::string headless = "InputManager::startUp(): not doing input since in headless mode.";
    const std::string started = "InputManager::startUp(): successfully started.";
    const std::string stopped = "InputManager::shutDown(): successfully stopped.";
    struct Case {
        int level;
        std::vector<std::string> lines;
    };
    // Levels 4 and 5 lie on either side of the threshold of the started and stopped lines. Levels
    // 0 and 1 do the same for the headless line.
    const Case cases[] = {
        {0, {}},
        {1, {headless}},
        {4, {headless}},
        {5, {headless, started, stopped}},
    };
    InputManager& input = InputManager::getInstance();
    for (const Case& c : cases) {
        // The log is started anew for every case, so the lines of one level do not count towards
        // the next.
        qs::LogManager::getInstance().startUp();
        qs::LogManager::getInstance().setLogLevel(c.level);
        ASSERT_EQ(input.startUp(), 0);
        input.shutDown();
        qs::LogManager::getInstance().shutDown();
        std::vector<std::string> lines;
        // Other managers write to the same log, so only lines that begin with the input manager's
        // prefix are kept. Comparing the whole list then checks their order and that there are no
        // extra ones.
        for (const std::string& line : qstest::logMessages())
            if (line.rfind("InputManager::", 0) == 0) lines.push_back(line);
        EXPECT_EQ(lines, c.lines) << "level " << c.level;
    }
}

// A display started headless, then the configuration no longer headless: the display is
// started but has no window. Input still starts; each poll says it has nothing to read.
TEST(InputStartUp, DisplayWithoutWindowWarnsAndPollsNothing) {
    qstest::writeHeadlessConfig();
    qs::Config::getInstance().loadConfig();
    qs::LogManager::getInstance().startUp();
    ASSERT_EQ(qs::DisplayManager::getInstance().startUp(), 0);
    // This has to come after the display's start. Set earlier, the display would try to open a
    // window.
    qs::Config::getInstance().setHeadless(false);
    InputManager& input = InputManager::getInstance();
    EXPECT_EQ(input.startUp(), 0);
    EXPECT_TRUE(input.isStarted());
    {
        Recorder recorder;
        input.getInput();
        input.getInput();
        EXPECT_TRUE(recorder.seen.empty());
    }
    input.shutDown();
    qs::LogManager::getInstance().shutDown();
    std::vector<std::string> lines = qstest::logMessages();
    EXPECT_TRUE(qstest::hasLine(lines, "InputManager::startUp(): Warning - DisplayManager "
                                       "unexpectedly returned null window! Cannot disable "
                                       "keyboard repeat."));
    // The warning is written at every poll, not just once, so two polls give two lines.
    EXPECT_EQ(std::count(lines.begin(), lines.end(),
                         "InputManager::getInput(): DisplayManager unexpectedly returned null "
                         "window!"),
              2);
    // Key repeat is a setting of the window. Without one, neither line about changing it may
    // appear.
    EXPECT_FALSE(qstest::hasLine(lines, "InputManager::startUp(): Keyboard repeated disabled."));
    EXPECT_FALSE(qstest::hasLine(lines, "InputManager::shutDown(): Keyboard repeat enabled."));
}

// The display manager must not be running in this process when the test begins. The failed start
// has to leave the input manager not started.
TEST(InputStartUp, NeedsTheDisplayStartedFirst) {
    qs::LogManager::getInstance().startUp();
    InputManager& input = InputManager::getInstance();
    EXPECT_EQ(input.startUp(), -1);
    EXPECT_FALSE(input.isStarted());
    qs::LogManager::getInstance().shutDown();
    EXPECT_TRUE(qstest::hasLine(qstest::logMessages(),
                                "InputManager::startUp(): Error starting InputManager. "
                                "DisplayManager must be started first."));
}

// A window on a private X server, the input manager on it, and a recorder of what arrives.
class InputWindow : public testing::Test {
protected:
    // Every step builds on the one before: the server sets DISPLAY, the display opens the window
    // there, and the fake input needs the window's id. A failed ASSERT leaves SetUp at once, and
    // GoogleTest then skips the test's body but still calls TearDown.
    void SetUp() override {
        ASSERT_TRUE(server.ok()) << "could not start a private Xvfb";
        ASSERT_EQ(qstest::startDisplay(), 0);
        qs::LogManager::getInstance().setLogLevel(2);
        ASSERT_EQ(InputManager::getInstance().startUp(), 0);
        sf::RenderWindow* p_window = qs::DisplayManager::getInstance().getWindow();
        fake.reset(new qstest::FakeInput(p_window->getSystemHandle()));
        ASSERT_TRUE(fake->ok());
        // The X server sends key events to the focused window, and this test asks for the focus
        // itself rather than count on a window manager to give it.
        fake->focus();
        // Button events go to the window under the pointer, so it has to be inside before a test
        // clicks.
        fake->moveTo(5, 5);
        recorder.reset(new Recorder);
        // Drain what the window's appearance and the first move queued.
        for (int i = 0; i < 5; i++) step();
        // Clears the flag after the drain, so that a test finds it set only by its own events.
        qs::GameManager::getInstance().setGameOver(false);
    }

    void TearDown() override {
        // The recorder and the fake connection go while the managers still run. Input is stopped
        // before the display, because its shutDown() turns key repeat back on for the window.
        recorder.reset();
        fake.reset();
        InputManager::getInstance().shutDown();
        qstest::stopDisplay();
    }

    // One poll after the X server's events have had time to reach the window's queue.
    std::vector<Seen> step() {
        // The fake input's sync only shows that the server has handled the request. The event
        // still has to travel over the window's own connection.
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
        // Leaves only this poll's events in the result, which is returned as a copy.
        recorder->seen.clear();
        InputManager::getInstance().getInput();
        return recorder->seen;
    }

    // Declared first, so it is constructed before the other members and before SetUp runs, and
    // destroyed after them.
    qstest::PrivateXServer server;
    std::unique_ptr<qstest::FakeInput> fake;
    std::unique_ptr<Recorder> recorder;
};

// Takes each key through three polls: the press, one step of holding, and the release. A key that
// stayed held or was reported under a second number would show up as an extra entry in one of
// them.
TEST_F(InputWindow, EveryKeyOfTheTablePressesHoldsAndReleases) {
    struct Row {
        // Only a pointer is stored, so the text has to outlive the table.
        const char* x_key;
        int key;
        bool held; // reported while down
    };
    // "Print" is a key that arrives as SFML's unknown key, so its number is -1 + 97 = 96.
    std::vector<Row> rows = {
        {"space", qs::SPACE, true},
        {"Return", qs::ENTER, true},
        {"Escape", qs::ESCAPE, true},
        {"Tab", qs::TAB, true},
        {"Left", qs::LEFT_ARROW, true},
        {"Right", qs::RIGHT_ARROW, true},
        {"Up", qs::UP_ARROW, true},
        {"Down", qs::DOWN_ARROW, true},
        {"Pause", qs::PAUSE, true},
        {"KP_Subtract", qs::MINUS, true},
        {"KP_Add", qs::PLUS, true},
        {"grave", qs::TILDE, true},
        {"period", qs::PERIOD, true},
        {"comma", qs::COMMA, true},
        {"slash", qs::SLASH, true},
        {"equal", qs::EQUAL, true},
        {"backslash", qs::BACKSLASH, true},
        {"KP_Multiply", qs::MULTIPLY, true},
        {"apostrophe", qs::QUOTE, true},
        {"semicolon", qs::SEMICOLON, true},
        {"Control_L", qs::LEFT_CONTROL, true},
        {"Control_R", qs::RIGHT_CONTROL, true},
        {"Shift_L", qs::LEFT_SHIFT, true},
        {"Shift_R", qs::RIGHT_SHIFT, true},
        {"F11", qs::F11, false},
        {"F12", qs::F12, false},
        {"BackSpace", qs::BACKSPACE, true},
        {"0", qs::NUM0, true},
        // Keys without an engine key: the SFML code plus 97, never polled as held.
        {"Alt_L", 39 + 97, false},
        {"minus", 56 + 97, false},
        {"KP_Divide", 70 + 97, false},
        {"Prior", 61 + 97, false},
        {"KP_Begin", 80 + 97, false},
        {"Print", -1 + 97, false},
    };
    static const char* const F_KEYS[] = {"F1", "F2", "F3", "F4", "F5",
                                         "F6", "F7", "F8", "F9", "F10"};
    // Unlike F11 and F12 above, these ten are also reported while held.
    for (int i = 0; i < 10; i++) rows.push_back({F_KEYS[i], qs::F1 + i, true});
    // The rows keep the c_str() of these strings, so each is set once, before its row is added,
    // and not touched again.
    static std::string letters[26], digits[9];
    for (int i = 0; i < 26; i++) {
        letters[i] = std::string(1, static_cast<char>('a' + i));
        rows.push_back({letters[i].c_str(), qs::A + i, true});
    }
    for (int i = 0; i < 9; i++) {
        digits[i] = std::string(1, static_cast<char>('1' + i));
        rows.push_back({digits[i].c_str(), qs::NUM1 + i, true});
    }

    for (const Row& row : rows) {
        ASSERT_TRUE(fake->key(row.x_key, true)) << row.x_key;
        // The step that reads the press also reports the key as held, after the press.
        std::vector<Seen> pressed = {key(qs::KEY_PRESSED, row.key)};
        if (row.held) pressed.push_back(key(qs::KEY_DOWN, row.key));
        EXPECT_EQ(step(), pressed) << row.x_key;
        // With no new event in the queue only the held report remains, and nothing at all for a
        // key that is not polled.
        std::vector<Seen> held;
        if (row.held) held.push_back(key(qs::KEY_DOWN, row.key));
        EXPECT_EQ(step(), held) << row.x_key;
        fake->key(row.x_key, false);
        // The release comes alone. The same step must not add a KEY_DOWN for a key that has just
        // gone up.
        EXPECT_EQ(step(), std::vector<Seen>{key(qs::KEY_RELEASED, row.key)}) << row.x_key;
    }
    EXPECT_TRUE(step().empty());
}

TEST_F(InputWindow, HeldKeyPressesOnceDespiteAutoRepeat) {
    fake->key("a", true);
    int pressed = 0, down = 0, steps = 0;
    // Long enough for repeat to set in: the key repeat test below holds a key as long with repeat
    // on and expects more than one press.
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(900);
    while (std::chrono::steady_clock::now() < until) {
        for (const Seen& s : step()) {
            // Adds 1 for a match and 0 otherwise.
            pressed += s == key(qs::KEY_PRESSED, qs::A);
            down += s == key(qs::KEY_DOWN, qs::A);
        }
        steps++;
    }
    fake->key("a", false);
    std::vector<Seen> last = step();
    EXPECT_EQ(pressed, 1);
    // One held report in every step, the one with the press included.
    EXPECT_EQ(down, steps);
    EXPECT_EQ(last, std::vector<Seen>{key(qs::KEY_RELEASED, qs::A)});
}

TEST_F(InputWindow, WithinAStepWindowEventsThenButtonsThenKeys) {
    // After this first step B and the left button are held and the pointer is on cell 50,12. The
    // second step starts from there.
    fake->key("b", true);
    fake->moveTo(640, 384);
    fake->button(1, true);
    step();
    // Queue: a move and a key press; held: two buttons and two keys.
    fake->button(3, true);
    // The move comes after the right click, so the click is expected at 50,12 while the held
    // reports use the pointer's new cell: 128 / 12.8 = 10 and 64 / 32 = 2.
    fake->moveTo(128, 64);
    fake->key("a", true);
    // Window events come in the order they were queued, then the held buttons, then the held keys.
    // A is expected before B although B went down first, so held keys do not follow the order of
    // pressing.
    std::vector<Seen> expected = {
        mouse(qs::CLICKED, qs::RIGHT, 50, 12),
        mouse(qs::MOVED, qs::UNDEFINED_MOUSE_BUTTON, 10, 2),
        key(qs::KEY_PRESSED, qs::A),
        mouse(qs::PRESSED, qs::LEFT, 10, 2),
        mouse(qs::PRESSED, qs::RIGHT, 10, 2),
        key(qs::KEY_DOWN, qs::A),
        key(qs::KEY_DOWN, qs::B),
    };
    EXPECT_EQ(step(), expected);
    fake->button(1, false);
    fake->button(3, false);
    fake->key("a", false);
    fake->key("b", false);
    // Button releases are not reported.
    EXPECT_EQ(step(),
              (std::vector<Seen>{key(qs::KEY_RELEASED, qs::A), key(qs::KEY_RELEASED, qs::B)}));
    EXPECT_TRUE(step().empty());
}

TEST_F(InputWindow, MousePositionsAreWindowCellsWhateverTheView) {
    // The view starts at 100,50. A position converted to world coordinates would be off by that
    // much.
    qs::WorldManager::getInstance().setView(qs::Box(Vector(100, 50), 80, 24));
    fake->moveTo(640, 384);
    // The default window is 1024 by 768 pixels with 80 by 24 cells, so a cell is 12.8 by 32 pixels
    // and pixel 640,384 is cell 50,12.
    EXPECT_EQ(step(), std::vector<Seen>{mouse(qs::MOVED, qs::UNDEFINED_MOUSE_BUTTON, 50, 12)});

    struct Case {
        unsigned int x_button;
        int button;
        // Whether the button is also reported while it is held. The extra button 8 gives its click
        // and nothing more.
        bool polled;
    };
    const Case cases[] = {{1, qs::LEFT, true},
                          {2, qs::MIDDLE, true},
                          {3, qs::RIGHT, true},
                          {8, qs::UNDEFINED_MOUSE_BUTTON, false}};
    for (const Case& c : cases) {
        fake->button(c.x_button, true);
        std::vector<Seen> expected = {mouse(qs::CLICKED, c.button, 50, 12)};
        if (c.polled) expected.push_back(mouse(qs::PRESSED, c.button, 50, 12));
        EXPECT_EQ(step(), expected) << "X button " << c.x_button;
        if (c.polled) {
            EXPECT_EQ(step(), std::vector<Seen>{mouse(qs::PRESSED, c.button, 50, 12)});
        } else {
            EXPECT_TRUE(step().empty());
        }
        fake->button(c.x_button, false);
        EXPECT_TRUE(step().empty()) << "X button " << c.x_button;
    }
    // The wheel is dropped.
    fake->button(4, true);
    // X reports a turn of the wheel as a press and release of button 4 or 5, and SFML turns that
    // into a wheel event rather than a button.
    fake->button(4, false);
    EXPECT_TRUE(step().empty());

    fake->moveTo(6, 40);
    std::vector<Seen> moved = step();
    ASSERT_EQ(moved.size(), 1u);
    // Positions keep their fraction: 6 / 12.8 is 0.46875 and 40 / 32 is 1.25. The first divides by
    // a rounded 12.8f, hence the comparison with a tolerance.
    EXPECT_FLOAT_EQ(moved[0].x, 6 / 12.8f);
    EXPECT_FLOAT_EQ(moved[0].y, 1.25f);
}

TEST_F(InputWindow, CloseSetsGameOverAndLeavesTheRestOfTheQueue) {
    // Both requests use one connection, so the close message is queued ahead of the key press.
    fake->requestClose();
    fake->key("c", true);
    // Polling stops at the close event, so not even the key already waiting behind it is reported
    // in this step.
    EXPECT_TRUE(step().empty());
    EXPECT_TRUE(qs::GameManager::getInstance().getGameOver());
    // The key press waited in the queue for the next poll.
    EXPECT_EQ(step(), (std::vector<Seen>{key(qs::KEY_PRESSED, qs::C), key(qs::KEY_DOWN, qs::C)}));
    fake->key("c", false);
    step();
    qs::LogManager::getInstance().setLogLevel(1);
    // The log is still open here. Flushing brings its lines into the file before it is read.
    qs::LogManager::getInstance().flush();
    EXPECT_TRUE(qstest::hasLine(
        qstest::logMessages(), "InputManager::getInput(): Window close event. Setting game over."));
}

// Checks one key's or button's reports, step by step, against the presses and releases they
// carry: pressed first, held in every step while down, released once, never held after.
struct HeldChecker {
    // For a key, its state after the events read so far. For a button, whether the last step
    // reported it as PRESSED, since its releases are not seen.
    bool held = false;
    int faults = 0;
    // Presses and releases for a key, but only clicks for a button.
    int transitions = 0;
    std::string first_fault;

    // Counts every fault but keeps the text of the first, because one wrong state tends to cause
    // more in later steps.
    void fault(int step, const std::string& what) {
        if (faults++ == 0) first_fault = "step " + std::to_string(step) + ": " + what;
    }
    // Keys: every press and release is in the step's reports, then KEY_DOWN when held.
    void keyStep(int step, const std::vector<Seen>& seen, int code) {
        bool down_reported = false;
        for (const Seen& s : seen) {
            if (!s.keyboard || s.code != code) continue;
            // KEY_DOWN has to be the key's last report in a step, so a second KEY_DOWN is a fault
            // as well.
            if (down_reported) fault(step, "a report after KEY_DOWN");
            if (s.action == qs::KEY_PRESSED) {
                if (held) fault(step, "pressed twice");
                held = true;
                transitions++;
            } else if (s.action == qs::KEY_RELEASED) {
                if (!held) fault(step, "released while not pressed");
                held = false;
                transitions++;
            } else if (s.action == qs::KEY_DOWN) {
                if (!held) fault(step, "KEY_DOWN while not pressed");
                down_reported = true;
            }
        }
        // A press and release read in the same step leave held false and need no KEY_DOWN. A key
        // whose release is not yet read still needs one, even if it is already up on the server.
        if (held && !down_reported) fault(step, "pressed but no KEY_DOWN");
    }
    // Buttons: releases are not reported, so a run of PRESSED steps must begin with CLICKED.
    void buttonStep(int step, const std::vector<Seen>& seen, int button) {
        bool clicked = false, pressed = false;
        for (const Seen& s : seen) {
            if (s.keyboard || s.code != button) continue;
            if (s.action == qs::CLICKED) {
                if (pressed) fault(step, "CLICKED after PRESSED");
                clicked = true;
                transitions++;
            } else if (s.action == qs::PRESSED) {
                pressed = true;
            }
        }
        // Here held still describes the previous step. A click without PRESSED is accepted, since
        // the button may be up again by the time the queue has been read.
        if (pressed && !clicked && !held) fault(step, "PRESSED without CLICKED");
        held = pressed;
    }
};

// Looks for disagreement between the events a poll reads and the held state it reports. One thread
// changes the key and the button at uneven intervals, while the other polls without waiting for
// the events to settle.
TEST_F(InputWindow, HeldReportsFollowTheQueueAtStepBoundaries) {
    // Another connection presses and releases while the steps poll, so that changes land
    // between a step's queue and its held reports.
    const int cycles = 150;
    // Written by the presser and read by the polling loop, so it has to be atomic.
    std::atomic<bool> done(false);
    // Fetched before the thread starts, so the presser works with a plain number and does not
    // touch the window object.
    unsigned long handle = qs::DisplayManager::getInstance().getWindow()->getSystemHandle();
    std::thread presser([&] {
        qstest::FakeInput other(handle);
        unsigned seed = 7;
        auto pause = [&] {
            // A fixed seed and unsigned wraparound give the same pauses in every run, between 2000
            // and 6999 microseconds.
            seed = seed * 1103515245u + 12345u;
            // At least 2 ms: the window library takes a release and a press of one key
            // within the same millisecond for key repeat and drops both.
            std::this_thread::sleep_for(std::chrono::microseconds(2000 + (seed >> 8) % 5000));
        };
        for (int i = 0; i < cycles; i++) {
            // The key and the button overlap, so a cycle passes through the key alone, both, the
            // button alone, and neither.
            other.key("a", true);
            pause();
            other.button(1, true);
            pause();
            other.key("a", false);
            pause();
            other.button(1, false);
            pause();
        }
        done = true;
    });
    HeldChecker key_a, left;
    int n = 0;
    // Unlike step(), this does not sleep before polling, so a change can arrive at any point of a
    // poll.
    auto poll = [&] {
        recorder->seen.clear();
        InputManager::getInstance().getInput();
        key_a.keyStep(n, recorder->seen, qs::A);
        left.buttonStep(n, recorder->seen, qs::LEFT);
        n++;
        std::this_thread::sleep_for(std::chrono::microseconds(1500));
    };
    while (!done) poll();
    presser.join();
    // The last changes may still be on their way after the join. Ten polls, about 15 ms, collect
    // them before the totals are checked.
    for (int i = 0; i < 10; i++) poll();
    // 150 cycles give 300 key transitions but only 150 clicks. A press that was dropped or
    // reported twice would change the total.
    EXPECT_EQ(key_a.transitions, 2 * cycles);
    EXPECT_EQ(key_a.faults, 0) << key_a.first_fault;
    EXPECT_FALSE(key_a.held);
    EXPECT_EQ(left.transitions, cycles);
    EXPECT_EQ(left.faults, 0) << left.first_fault;
    EXPECT_FALSE(left.held) << "still reported held after its release";
}

TEST_F(InputWindow, LostFocusReleasesWhatIsHeld) {
    fake->moveTo(640, 384);
    step();
    fake->key("a", true);
    fake->button(1, true);
    EXPECT_EQ(step(),
              (std::vector<Seen>{key(qs::KEY_PRESSED, qs::A), mouse(qs::CLICKED, qs::LEFT, 50, 12),
                                 mouse(qs::PRESSED, qs::LEFT, 50, 12), key(qs::KEY_DOWN, qs::A)}));
    // Losing the focus ends the held state silently: the next step has neither KEY_DOWN nor
    // PRESSED, and no KEY_RELEASED either.
    fake->unfocus();
    EXPECT_TRUE(step().empty());
    // The releases happen elsewhere; nothing stays held once the focus is back.
    fake->key("a", false);
    // The pointer is still over the window, so this release may reach it, but button releases are
    // not reported.
    fake->button(1, false);
    fake->focus();
    // Several steps, so that events which arrive late with the returning focus would be noticed
    // too.
    for (int i = 0; i < 3; i++) EXPECT_TRUE(step().empty());
    // A full press and release shows that the key is not stuck in the released state either.
    fake->key("a", true);
    EXPECT_EQ(step(), (std::vector<Seen>{key(qs::KEY_PRESSED, qs::A), key(qs::KEY_DOWN, qs::A)}));
    fake->key("a", false);
    EXPECT_EQ(step(), std::vector<Seen>{key(qs::KEY_RELEASED, qs::A)});
}

// Reads the window's events past the input manager, as a paused game does.
void dropWindowEvents() {
    // Gives the events time to arrive first. Any that came later would be read by the input
    // manager after all.
    std::this_thread::sleep_for(std::chrono::milliseconds(15));
    sf::Event event;
    sf::RenderWindow* p_window = qs::DisplayManager::getInstance().getWindow();
    // The loop needs no body, since pollEvent() already takes the event off the queue.
    while (p_window->pollEvent(event)) {
    }
}

TEST_F(InputWindow, SyncHeldTakesTheStateOfEventsReadElsewhere) {
    // Pressed and released while the events went elsewhere: not held afterwards.
    fake->key("p", true);
    EXPECT_EQ(step(), (std::vector<Seen>{key(qs::KEY_PRESSED, qs::P), key(qs::KEY_DOWN, qs::P)}));
    fake->key("p", false);
    dropWindowEvents();
    // The input manager never saw the release, so without this call it would go on reporting P as
    // held.
    InputManager::getInstance().syncHeld();
    EXPECT_TRUE(step().empty());

    // Pressed while the events went elsewhere and still down: held at once, without a press.
    fake->key("p", true);
    fake->moveTo(640, 384);
    fake->button(3, true);
    dropWindowEvents();
    // Without clearing, the check after syncHeld() would see the reports of the step before.
    recorder->seen.clear();
    InputManager::getInstance().syncHeld();
    EXPECT_TRUE(recorder->seen.empty()) << "syncHeld sends nothing";
    // Only held reports, buttons before keys. The KEY_PRESSED and the CLICKED were lost with the
    // dropped events and are not made up later.
    std::vector<Seen> held = {mouse(qs::PRESSED, qs::RIGHT, 50, 12), key(qs::KEY_DOWN, qs::P)};
    EXPECT_EQ(step(), held);
    EXPECT_EQ(step(), held);
    fake->key("p", false);
    fake->button(3, false);
    // A key taken over by syncHeld() still gives a normal release. The button's release goes
    // unreported, as elsewhere.
    EXPECT_EQ(step(), std::vector<Seen>{key(qs::KEY_RELEASED, qs::P)});
    EXPECT_TRUE(step().empty());

    // F11 is never held, whatever the library says.
    fake->key("F11", true);
    // The press is dropped so that syncHeld() is the only way F11 could become held.
    dropWindowEvents();
    InputManager::getInstance().syncHeld();
    EXPECT_TRUE(step().empty());
    fake->key("F11", false);
}

// Has no expectations on the calls themselves. It passes when both return without a window to read
// from.
TEST(InputHeadless, SyncHeldDoesNothing) {
    qstest::writeHeadlessConfig();
    ASSERT_EQ(qs::GameManager::getInstance().startUp(), 0);
    InputManager::getInstance().syncHeld();
    InputManager::getInstance().getInput();
    qs::GameManager::getInstance().shutDown();
}

TEST_F(InputWindow, KeyRepeatIsOffWhileStartedAndBackOnAfter) {
    // Stops input while the window stays open, so the window's own behaviour can be observed with
    // repeat back on.
    InputManager::getInstance().shutDown();
    qs::LogManager::getInstance().flush();
    std::vector<std::string> lines = qstest::logMessages();
    EXPECT_TRUE(qstest::hasLine(lines, "InputManager::startUp(): Keyboard repeated disabled."));
    EXPECT_TRUE(qstest::hasLine(lines, "InputManager::shutDown(): Keyboard repeat enabled."));
    // The window now repeats a held key itself.
    fake->key("d", true);
    // Held past the repeat delay, so the queue collects repeated presses.
    std::this_thread::sleep_for(std::chrono::milliseconds(900));
    int pressed = 0;
    sf::Event event;
    sf::RenderWindow* p_window = qs::DisplayManager::getInstance().getWindow();
    // Reads the window directly, since the input manager is stopped. Only presses of D are
    // counted.
    while (p_window->pollEvent(event))
        pressed += event.type == sf::Event::KeyPressed && event.key.code == sf::Keyboard::D;
    fake->key("d", false);
    EXPECT_GT(pressed, 1);
    // Both lines are level 2.
    qs::LogManager::getInstance().setLogLevel(1);
    // A start and a stop at level 1 must add no line, so each count below stays at the 1 written
    // at level 2 before.
    ASSERT_EQ(InputManager::getInstance().startUp(), 0);
    InputManager::getInstance().shutDown();
    // Started once more so that TearDown finds a running input manager to stop.
    ASSERT_EQ(InputManager::getInstance().startUp(), 0);
    qs::LogManager::getInstance().flush();
    lines = qstest::logMessages();
    EXPECT_EQ(std::count(lines.begin(), lines.end(),
                         "InputManager::startUp(): Keyboard repeated disabled."),
              1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(),
                         "InputManager::shutDown(): Keyboard repeat enabled."),
              1);
}

} // namespace

namespace {

// Asks the window to close on the third step; counts the steps the loop runs.
class Closer : public qs::Object {
public:
    // Keeps a reference, so the fake input has to outlive this object's last step.
    explicit Closer(qstest::FakeInput& init_fake) : fake(init_fake) {
        registerInterest(qs::STEP_EVENT);
    }
    int eventHandler(const qs::Event* p_event) override {
        if (p_event->getType() != qs::STEP_EVENT) return 0;
        steps++;
        if (steps == 3) fake.requestClose();
        // If the close request gets lost, the loop still ends here, and the upper bound on the
        // steps in the test then fails.
        if (steps == 100) qs::GameManager::getInstance().setGameOver(true); // never hang
        return 1;
    }
    qstest::FakeInput& fake;
    int steps = 0;
};

// Checks the whole path from the window manager's close message, through the queue and a poll
// inside the game loop, to the end of run().
TEST(GameLoopWindow, ClosingTheWindowEndsTheLoop) {
    qstest::PrivateXServer server;
    ASSERT_TRUE(server.ok());
    qstest::installFont();
    // The configuration and the font have to be in place before the game starts, because startUp()
    // brings up the display.
    qstest::writeFile("qs-config.txt", "frame_time:10,\n");
    qs::GameManager& game = qs::GameManager::getInstance();
    ASSERT_EQ(game.startUp(), 0);
    qs::LogManager::getInstance().setLogLevel(1);
    sf::RenderWindow* p_window = qs::DisplayManager::getInstance().getWindow();
    ASSERT_NE(p_window, nullptr);
    qstest::FakeInput fake(p_window->getSystemHandle());
    ASSERT_TRUE(fake.ok());
    Closer* p_closer = new Closer(fake);

    game.run();
    EXPECT_TRUE(game.getGameOver());
    // The request goes out in step 3. Up to three more steps are allowed for the message to reach
    // the window's queue and be polled.
    EXPECT_GE(p_closer->steps, 3);
    EXPECT_LE(p_closer->steps, 6);
    game.shutDown();
    EXPECT_TRUE(qstest::hasLine(
        qstest::logMessages(), "InputManager::getInput(): Window close event. Setting game over."));
}

} // namespace
