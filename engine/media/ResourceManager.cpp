#include "media/ResourceManager.h"

#include <deque>
#include <new>
#include <utility>

#include <SFML/System/Err.hpp>

#include "core/LogManager.h"
#include "core/Platform.h"
#include "core/utility.h"

namespace qs {

namespace {

// Number of the sprite file line last read; loadSprite resets it for every file.
int line_number = 0;

// The longest line a sprite file may have, its line end aside: far wider than any sprite, and
// short enough that a file without line ends cannot fill the memory.
const int MAX_LINE_LENGTH = 65536;

enum class LineRead { LINE, END, TOO_LONG };

// As std::getline, but giving up, with the stream failed, on a line longer than MAX_LINE_LENGTH.
// A carriage return before the line feed is still in the line, so it may take one more.
LineRead readLine(std::ifstream& file, std::string& line) {
    line.clear();
    if (!file.good()) {
        file.setstate(std::ios::failbit);
        return LineRead::END;
    }
    const size_t most = MAX_LINE_LENGTH;
    std::streambuf* const buffer = file.rdbuf();
    for (;;) {
        const int c = buffer->sbumpc();
        const bool end = c == std::char_traits<char>::eof();
        if (end || c == '\n') {
            if (line.size() > most && line.back() != '\r') {
                file.setstate(std::ios::failbit);
                return LineRead::TOO_LONG;
            }
            if (!end) return LineRead::LINE;
            file.setstate(line.empty() ? std::ios::eofbit | std::ios::failbit : std::ios::eofbit);
            return LineRead::END;
        }
        if (line.size() > most) {
            file.setstate(std::ios::failbit);
            return LineRead::TOO_LONG;
        }
        line.push_back(static_cast<char>(c));
    }
}

void writeTooLong(int number) {
    LogManager::getInstance().writeLog("getLine(): Error! Line %d is longer than %d characters.",
                                       number, MAX_LINE_LENGTH);
}

// A line of a tagged section, with its number in the file for the messages.
struct NumberedLine {
    // Kept with the text because a section is read whole before its frames are checked, when
    // line_number has already moved on to the closing tag.
    int number;
    std::string text;
};

// One section of a robust sprite file: its lines without the tags, and the number
// of its closing tag line.
struct Section {
    // A deque, since frames are taken off the front line by line while settings are erased from
    // wherever they stand.
    std::deque<NumberedLine> lines;
    int closing_line = 0;
};

// Lets files with Windows line ends load where the stream keeps the '\r'. Left in place, it would
// break tag comparisons and make each row one character too wide.
void dropTrailingCR(std::string& str) {
    if (!str.empty() && str.back() == '\r') str.pop_back();
}

// The next line without its line end, or "" at the end of the file or past a line too long.
// A last line without a line end counts as the end of the file.
std::string getLine(std::ifstream& file, bool count) {
    std::string line;
    if (readLine(file, line) == LineRead::TOO_LONG) {
        writeTooLong(line_number + 1);
        return "";
    }
    if (!file.good()) {
        LogManager::getInstance().writeLog("getLine(): Error! Unexpected end of file.");
        return "";
    }
    dropTrailingCR(line);
    if (count) line_number++;
    return line;
}

// The engine colour of a colour word; false when the word is none.
bool colorFromWord(const std::string& word, Color& color) {
    // Indexed by the Color value itself, so the words must stay in the enum's order from BLACK to
    // WHITE. The match is exact and in lower case; on a miss the caller's colour is left
    // untouched.
    static const char* const words[] = {"black", "red",     "green", "yellow",
                                        "blue",  "magenta", "cyan",  "white"};
    for (int c = BLACK; c <= WHITE; c++) {
        if (word == words[c]) {
            color = static_cast<Color>(c);
            return true;
        }
    }
    return false;
}

void writeValidColors() {
    LogManager& log = LogManager::getInstance();
    log.writeLog("  Valid colors are: black, red, green, yellow,");
    log.writeLog("                    blue, magenta, cyan and white.");
}

// One section's lines; false (with the reason logged) when its tags are not where
// they belong or a line inside it is empty.
bool readData(std::ifstream& file, const std::string& tag, Section& section) {
    LogManager& log = LogManager::getInstance();
    const std::string open = "<" + tag + ">";
    const std::string close = "</" + tag + ">";
    // Clears whatever the caller's section held, so a failed read leaves no earlier lines behind.
    section = Section();

    std::string line = getLine(file, true);
    if (line != open) {
        log.writeLog("readData(): Error line %d! Expected '%s', have '%s'.", line_number,
                     open.c_str(), line.c_str());
        return false;
    }
    for (;;) {
        line = getLine(file, true);
        // Sections cannot contain blank lines: one is taken for the end of the file, as getLine
        // returns the same for both. A blank picture row has to be written with spaces.
        if (line.empty()) {
            log.writeLog("readData(): Error! Never encountered '%s'.", close.c_str());
            section.lines.clear();
            return false;
        }
        if (line == close) break;
        // The moved-from string is assigned afresh at the top of the loop before it is read again.
        section.lines.push_back({line_number, std::move(line)});
    }
    // At this point line_number is that of the closing tag, which readFrame names when the rows
    // run out.
    section.closing_line = line_number;
    return true;
}

// Whether a section line belongs to the key, and if so its value: the text after the
// key and one separator character, whatever it is.
bool settingValue(const std::string& line, const std::string& key, std::string& value) {
    // The key has to stand at the very start of the line; leading spaces prevent a match.
    if (line.compare(0, key.size(), key) != 0) return false;
    // For "width 12" and the key "width", the size 8 exceeds 6, so the value is the text from
    // index 6, "12". A line holding just the key, or the key and a separator, still belongs to it
    // but has an empty value.
    value = line.size() > key.size() + 1 ? line.substr(key.size() + 1) : std::string();
    return true;
}

// Takes the key's lines out of the section; the last one's value as an integer, -1 when
// no line matched.
int matchLineInt(Section& section, const std::string& key) {
    // Since -1 stands for "no such line", callers treat that number as a missing setting.
    int result = -1;
    std::string value;
    for (auto it = section.lines.begin(); it != section.lines.end();) {
        if (!settingValue(it->text, key, value)) {
            ++it;
            continue;
        }
        if (result != -1)
            LogManager::getInstance().writeLog(
                1, "matchLineInt(): Warning! '%s' matches multiple lines.", it->text.c_str());
        result = leadingInt(value);
        // Lines are removed once used, so what remains in the section can be reported by
        // writeLeftOver. erase returns the following line; advancing as well would skip one.
        it = section.lines.erase(it);
    }
    return result;
}

// Takes the key's lines out of the section; the last one's value, "" when no line matched.
std::string matchLineStr(Section& section, const std::string& key) {
    // An empty result covers both a missing key and a key without a value; callers treat the two
    // alike.
    std::string result;
    std::string value;
    for (auto it = section.lines.begin(); it != section.lines.end();) {
        if (!settingValue(it->text, key, value)) {
            ++it;
            continue;
        }
        if (!result.empty())
            LogManager::getInstance().writeLog(
                1, "matchLineStr(): Warning! '%s' matches multiple lines.", it->text.c_str());
        result = value;
        it = section.lines.erase(it);
    }
    return result;
}

// Takes one frame and its "end" line off the front of the body; the empty frame (with
// the reason logged) when the rows or the end line are not there.
Frame readFrame(Section& body, int width, int height) {
    LogManager& log = LogManager::getInstance();
    // Rows are joined without separators, so the character at column x and row y ends up at index
    // y * width + x, the order in which Frame::draw reads them.
    std::string chars;
    // Rows are counted, not searched for "end", so a row of a three-wide frame may itself read
    // "end" and is still taken as picture data.
    for (int row = 0; row < height; row++) {
        if (body.lines.empty()) {
            log.writeLog("\tError! Line %d: No more frame data before 'end'.", body.closing_line);
            return Frame();
        }
        // A reference into the deque: it dies at pop_front, so the text is checked, logged and
        // copied first.
        const NumberedLine& line = body.lines.front();
        // Both sides are compared as signed values. Against the unsigned size, a negative width
        // from the header would turn into a huge number.
        if (static_cast<long long>(line.text.size()) != width) {
            log.writeLog("\tError! Line %d: Line length is %d (frame width is %d).", line.number,
                         static_cast<int>(line.text.size()), width);
            log.writeLog("\tLine %d: '%s'", line.number, line.text.c_str());
            return Frame();
        }
        chars += line.text;
        body.lines.pop_front();
    }
    if (body.lines.empty()) {
        log.writeLog("\tError! Line %d: No more frame data before 'end'.", body.closing_line);
        return Frame();
    }
    const NumberedLine& end = body.lines.front();
    // The marker confirms that the frame has exactly the stated height. A surplus row lands here
    // and is reported with its line number.
    if (end.text != "end") {
        log.writeLog("\tError! Line %d: Expected '%s'.", end.number, "end");
        log.writeLog("\tLine %d: '%s'", end.number, end.text.c_str());
        return Frame();
    }
    body.lines.pop_front();
    return Frame(width, height, std::move(chars));
}

// Called after the known keys have been taken out, so what is left was not understood. That is
// only a warning and the sprite still loads.
void writeLeftOver(const Section& section, const char* what) {
    if (section.lines.empty()) return;
    LogManager& log = LogManager::getInstance();
    log.writeLog(1, "RM::loadRobustSprite(): Warning! Unused %s lines:", what);
    for (const NumberedLine& line : section.lines) log.writeLog(1, "\t'%s'", line.text.c_str());
}

} // namespace

ResourceManager::ResourceManager() : sprite(), sprite_count(0), sound_count(0), music_count(0) {
    setType("ResourceManager");
    // The audio library's error stream is made before the manager is, so that it is destroyed
    // after it: sounds and tracks still held at exit may write to it as they go.
    sf::err();
}

// Frees sprites still held if shutDown was not called; after a shutdown the count is 0 and the
// loop does nothing.
ResourceManager::~ResourceManager() {
    for (int i = 0; i < sprite_count; i++) delete sprite[i];
    sprite_count = 0;
}

ResourceManager& ResourceManager::getInstance() {
    static ResourceManager instance;
    return instance;
}

int ResourceManager::startUp() {
    LogManager& log = LogManager::getInstance();
    if (isStarted()) {
        log.writeLog("%s::startup(): Warning! %s already started.", getType().c_str(),
                     getType().c_str());
        return -1;
    }
    // Sprites left from an earlier run were deleted when it stopped.
    sprite_count = 0;
    // shutDown leaves these two counts standing, so they are reset here. Sound and music objects
    // stay in their slots, and later loads reuse them from the front.
    sound_count = 0;
    music_count = 0;
    Manager::startUp();
    log.writeLog(5, "RM::startUp(): successfully started.");
    return 0;
}

void ResourceManager::shutDown() {
    for (int i = 0; i < sprite_count; i++) {
        delete sprite[i];
        sprite[i] = nullptr;
    }
    sprite_count = 0;
    // Every slot, loaded or not, lets go of what it holds of the audio library, so that none of
    // it outlives the run; the labels and counts stay until the next start.
    for (Sound& s : sound) s.release();
    for (Music& m : music) m.release();
    Manager::shutDown();
    LogManager::getInstance().writeLog(5, "RM::shutDown(): successfully stopped.");
}

int ResourceManager::loadSprite(std::string filename, std::string label) {
    LogManager& log = LogManager::getInstance();
    if (!isStarted()) {
        log.writeLog("%s not started!", getType().c_str());
        return -1;
    }
    if (sprite_count == MAX_SPRITES) {
        log.writeLog("RM::loadRobustSprite(): Error! Cannot add more Sprites (max is %d).",
                     MAX_SPRITES);
        log.writeLog("RM::loadRobustSprite(): Sprite '%s' not loaded.", label.c_str());
        return -1;
    }
    log.writeLog("RM::loadSprite(): Loading sprite '%s'.", filename.c_str());

    // Checked before opening: opening a FIFO waits for a writer, and a device reads for ever.
    std::ifstream file;
    if (platform::isReadableFile(filename)) file.open(filename);
    if (!file.is_open()) {
        log.writeLog("RM::loadSprite(): Error! Cannot open file '%s'.", filename.c_str());
        log.writeLog("RM::loadSprite(): Sprite '%s' not loaded.", label.c_str());
        return -1;
    }

    // The first line tells the format; each reader then reads the file from its start.
    line_number = 0;
    const std::string first = getLine(file, false);
    file.clear();
    file.seekg(0);

    Sprite* p_sprite = nullptr;
    if (first == "<HEADER>") {
        log.writeLog(1, "RM::loadSprite(): assuming robust sprite file format.");
        p_sprite = loadRobustSprite(file);
    } else if (leadingInt(first) >= 1) {
        log.writeLog(1, "RM::loadSprite(): assuming simple sprite file format.");
        p_sprite = loadSimpleSprite(file);
    } else {
        log.writeLog("RM::loadSprite(): Error! Unknown sprite file format.");
        log.writeLog("RM::loadSprite(): First line is '%s'.", first.c_str());
    }
    if (!p_sprite) {
        log.writeLog("RM::loadSprite(): Sprite '%s' NOT loaded.", label.c_str());
        return -1;
    }

    p_sprite->setLabel(label);
    sprite[sprite_count++] = p_sprite;

    if (log.getLogLevel() >= 15) {
        log.writeLog(15, "RM::loadSprite(): Sprite '%s' frames:", label.c_str());
        const int width = p_sprite->getWidth();
        for (int n = 0; n < p_sprite->getFrameCount(); n++) {
            log.writeLog(15, "\tFrame %d:", n + 1);
            const std::string chars = p_sprite->getFrame(n).getString();
            for (int row = 0; row < p_sprite->getHeight(); row++)
                log.writeLog(15, "\t%s",
                             chars.substr(static_cast<size_t>(row) * width, width).c_str());
        }
    }
    log.writeLog(1, "RM::loadSprite(): Sprite '%s' loaded.", label.c_str());
    return 0;
}

Sprite* ResourceManager::loadSimpleSprite(std::ifstream& p_file) {
    LogManager& log = LogManager::getInstance();

    // Lines 1 to 4: frames, width, height and slowdown, integers with a lower bound each.
    static const char* const missing[] = {
        "\tMissing frames (an integer).", "\tMissing width (an integer).",
        "\tMissing height (an integer).", "\tMissing slowdown (an integer)."};
    int value[4];
    for (int i = 0; i < 4; i++) {
        const std::string line = getLine(p_file, true);
        if (line.empty()) {
            log.writeLog("RM::loadSimpleSprite(): Error! Unexpected end of file.");
            log.writeLog("%s", missing[i]);
            return nullptr;
        }
        value[i] = leadingInt(line);
        const char* text = line.c_str();
        if (i == 0 && value[i] < 1) {
            log.writeLog("RM::loadSimpleSprite(): Error line %d! Number of frames is %d.",
                         line_number, value[i]);
            return nullptr;
        }
        if (i == 1 && value[i] < 1) {
            log.writeLog("RM::loadSimpleSprite(): Error line %d! Width is '%s'.", line_number,
                         text);
            return nullptr;
        }
        if (i == 2 && value[i] < 1) {
            log.writeLog("RM::loadSimpleSprite(): Error line %d! Height is '%s'.", line_number,
                         text);
            return nullptr;
        }
        if (i == 3 && value[i] < 0) {
            log.writeLog("RM::loadSimpleSprite(): Error line %d! Slowdown is '%s'.", line_number,
                         text);
            return nullptr;
        }
    }
    const int frames = value[0];
    const int width = value[1];
    const int height = value[2];
    const int slowdown = value[3];

    const std::string word = getLine(p_file, true);
    if (word.empty()) {
        log.writeLog("RM::loadSimpleSprite(): Error! Unexpected end of file.");
        log.writeLog("\tMissing color (a string).");
        return nullptr;
    }
    Color color = WHITE;
    if (!colorFromWord(word, color)) {
        log.writeLog("RM::loadSimpleSprite(): Error line %d! Unrecognized color '%s'.", line_number,
                     word.c_str());
        writeValidColors();
        return nullptr;
    }

    log.writeLog(5, "\t      Frames: %d", frames);
    log.writeLog(5, "\t       Width: %d", width);
    log.writeLog(5, "\t      Height: %d", height);
    log.writeLog(5, "\t    Slowdown: %d", slowdown);
    log.writeLog(5, "\t       Color: %s", toString(color).c_str());

    Sprite* p_sprite = new (std::nothrow) Sprite(frames);
    if (!p_sprite) {
        log.writeLog("RM::loadSimpleSprite(): Error! Unable to create Sprite.");
        return nullptr;
    }
    p_sprite->setWidth(width);
    p_sprite->setHeight(height);
    p_sprite->setSlowdown(slowdown);
    p_sprite->setColor(color);
    p_sprite->setTransparency(0);

    for (int f = 0; f < frames; f++) {
        log.writeLog(15, "RM::loadSimpleSprite(): Reading frame %d.", f);
        std::string chars;
        for (int row = 0; row < height; row++) {
            const std::string line = getLine(p_file, true);
            if (line.empty()) {
                log.writeLog("RM::loadSimpleSprite(): Error! Unexpected end of file.");
                log.writeLog("\tReading frame %d of %d, row %d of %d.", f + 1, frames, row + 1,
                             height);
                delete p_sprite;
                return nullptr;
            }
            if (static_cast<long long>(line.size()) != width) {
                log.writeLog("RM::loadSimpleSprite(): Error line %d!", line_number);
                log.writeLog("\tWidth is %d, expected %d.", static_cast<int>(line.size()), width);
                delete p_sprite;
                return nullptr;
            }
            chars += line;
        }
        if (p_sprite->addFrame(Frame(width, height, std::move(chars))) != 0) {
            log.writeLog("RM::loadSimpleSprite(): Error! Cannot add Frame.");
            log.writeLog("\tFramecount is %d, max is %d.", p_sprite->getFrameCount() + 1, frames);
            delete p_sprite;
            return nullptr;
        }
    }

    // The file ends with the last row's line end: anything after it, even an empty
    // line, is a fault.
    std::string extra;
    const LineRead read = readLine(p_file, extra);
    if (!(read == LineRead::END && extra.empty())) {
        dropTrailingCR(extra);
        line_number++;
        if (read == LineRead::TOO_LONG) writeTooLong(line_number);
        log.writeLog("RM::loadSimpleSprite(): Error line %d!", line_number);
        log.writeLog("\tExtra file data: '%s'", extra.c_str());
        delete p_sprite;
        return nullptr;
    }
    return p_sprite;
}

// Reads the three sections in fixed order: HEADER, BODY, FOOTER. Settings may stand in any order
// within the header, unlike in the simple format. The caller owns the result, and failures after
// the sprite is created delete it first.
Sprite* ResourceManager::loadRobustSprite(std::ifstream& p_file) {
    LogManager& log = LogManager::getInstance();

    Section header;
    // readData logs its own reason; a section that is properly tagged but has no lines fails
    // without a message of its own.
    if (!readData(p_file, "HEADER", header) || header.lines.empty()) return nullptr;

    int size[3];
    static const char* const size_keys[] = {"frames", "width", "height"};
    for (int i = 0; i < 3; i++) {
        size[i] = matchLineInt(header, size_keys[i]);
        // These three settings are required, whereas colour, transparency and slowdown below fall
        // back to defaults.
        if (size[i] == -1) {
            log.writeLog("RM::loadRobustSprite(): Error! Missing '%s' in header.", size_keys[i]);
            return nullptr;
        }
    }
    const int frames = size[0];
    const int width = size[1];
    const int height = size[2];

    std::string color_word = matchLineStr(header, "color");
    if (color_word.empty()) {
        log.writeLog(5, "RM::loadRobustSprite(): Warning! No '%s' in header.", "color");
        color_word = "default";
    }
    char transparency = 0;
    // Only the first character of the value counts: "transparency #" makes '#' the see-through
    // character. Without a value it stays 0, meaning none.
    const std::string transparency_value = matchLineStr(header, "transparency");
    if (transparency_value.empty())
        log.writeLog(5, "RM::loadRobustSprite(): Warning! No '%s' in header.", "transparency");
    else
        transparency = transparency_value[0];
    int slowdown = matchLineInt(header, "slowdown");
    // Here -1 means the line is absent, and the sprite gets a slowdown of 0.
    if (slowdown == -1) {
        log.writeLog(5, "RM::loadRobustSprite(): Warning! No '%s' in header.", "slowdown");
        slowdown = 0;
    }
    // Must follow the last header lookup, or settings not yet taken out would be listed as unused.
    writeLeftOver(header, "HEADER");

    log.writeLog(5, "\t      Frames: %d", frames);
    log.writeLog(5, "\t       Width: %d", width);
    log.writeLog(5, "\t      Height: %d", height);
    log.writeLog(5, "\t    Slowdown: %d", slowdown);
    if (transparency)
        log.writeLog(5, "\tTransparency: %c", transparency);
    else
        log.writeLog(5, "\tTransparency: (none)");

    Section body;
    // The whole body is read before the sprite is created, so a missing closing tag needs no
    // clean-up.
    if (!readData(p_file, "BODY", body) || body.lines.empty()) return nullptr;

    Sprite* p_sprite = new (std::nothrow) Sprite(frames);
    if (!p_sprite) {
        log.writeLog("RM::loadRobustSprite(): Error! Unable to create Sprite.");
        return nullptr;
    }
    p_sprite->setWidth(width);
    p_sprite->setHeight(height);
    p_sprite->setSlowdown(slowdown);
    p_sprite->setTransparency(transparency);

    Color color = WHITE;
    // The word is checked only now that the sprite exists, so an unknown colour has to delete it.
    if (color_word != "default" && !colorFromWord(color_word, color)) {
        log.writeLog("RM::loadRobustSprite(): Error! Unrecognized color '%s'.", color_word.c_str());
        writeValidColors();
        delete p_sprite;
        return nullptr;
    }
    p_sprite->setColor(color);
    log.writeLog(5, "\t       Color: %s", toString(color).c_str());

    for (int f = 0; f < frames; f++) {
        Frame frame = readFrame(body, width, height);
        // readFrame signals failure with an empty frame. A header height of 0 ends here as well,
        // since such a frame has no characters.
        if (frame.getString().empty()) {
            log.writeLog("RM::loadRobustSprite(): Error! No frame data to add.");
            delete p_sprite;
            return nullptr;
        }
        if (p_sprite->addFrame(std::move(frame)) != 0) {
            log.writeLog("RM::loadRobustSprite(): Error! Cannot add Frame.");
            log.writeLog("\tFramecount is %d, max is %d", p_sprite->getFrameCount() + 1, frames);
            delete p_sprite;
            return nullptr;
        }
    }
    // The body must hold exactly the number of frames the header states. With "frames 2" and three
    // frames present, the third is left over here and the load fails.
    if (!body.lines.empty()) {
        log.writeLog(1, "RM::loadRobustSprite(): Error! Extra BODY:");
        for (const NumberedLine& line : body.lines)
            log.writeLog("\tline %d: %s", line.number, line.text.c_str());
        delete p_sprite;
        return nullptr;
    }

    Section footer;
    if (!readData(p_file, "FOOTER", footer) || footer.lines.empty()) {
        delete p_sprite;
        return nullptr;
    }
    // The version has to be present and not empty, but its value is not used. Reading ends at the
    // footer's closing tag, so text after it goes unnoticed, whereas the simple format refuses
    // trailing data.
    if (matchLineStr(footer, "version").empty()) {
        log.writeLog("RM::loadRobustSprite(): Error! Missing '%s' in FOOTER (line %d).", "version",
                     footer.closing_line);
        delete p_sprite;
        return nullptr;
    }
    writeLeftOver(footer, "FOOTER");
    return p_sprite;
}

// Removes the first sprite with the label and returns 0, or -1 when there is none. The object is
// deleted, so pointers obtained from getSprite must no longer be used.
int ResourceManager::unloadSprite(std::string label) {
    if (!isStarted()) {
        LogManager::getInstance().writeLog("%s not started!", getType().c_str());
        return -1;
    }
    for (int i = 0; i < sprite_count; i++) {
        if (sprite[i]->getLabel() != label) continue;
        delete sprite[i];
        // Closes the gap so that used slots stay together at the front in loading order. Unloading
        // the second of three moves the third into slot 1, sets the count to 2 and clears slot 2.
        // Only pointers move, so the other sprites stay where they are in memory.
        for (int j = i; j < sprite_count - 1; j++) sprite[j] = sprite[j + 1];
        sprite[--sprite_count] = nullptr;
        return 0;
    }
    return -1;
}

// Searches in loading order, so the earliest of several equal labels is found. The manager keeps
// ownership: callers must not delete the result and must check for null.
Sprite* ResourceManager::getSprite(std::string label) const {
    LogManager& log = LogManager::getInstance();
    log.writeLog(5, "RM::getSprite(): Looking for sprite '%s'.", label.c_str());
    for (int i = 0; i < sprite_count; i++)
        if (sprite[i]->getLabel() == label) return sprite[i];
    log.writeLog("RM::getSprite(): Warning! Sprite '%s' not found.", label.c_str());
    return nullptr;
}

int ResourceManager::loadSound(std::string filename, std::string label) {
    LogManager& log = LogManager::getInstance();
    if (!isStarted()) {
        log.writeLog("%s not started!", getType().c_str());
        return -1;
    }
    if (sound_count == MAX_SOUNDS) {
        log.writeLog("RM::loadSound(): Error! Unable to add more sounds (max is %d).", MAX_SOUNDS);
        return -1;
    }
    // Loads straight into the first unused slot. The count rises only after success, so a failed
    // attempt leaves the slot free for the next load.
    if (sound[sound_count].loadSound(filename) != 0) {
        log.writeLog("RM::loadSound(): Error! Cannot load sound from file '%s'.", filename.c_str());
        return -1;
    }
    sound[sound_count].setLabel(label);
    log.writeLog(1, "RM::loadSound(): Sound '%s' successfully loaded.", label.c_str());
    sound_count++;
    return 0;
}

int ResourceManager::unloadSound(std::string label) {
    if (!isStarted()) {
        LogManager::getInstance().writeLog("%s not started!", getType().c_str());
        return -1;
    }
    for (int i = 0; i < sound_count; i++) {
        if (sound[i].getLabel() != label) continue;
        // Moved, each sound keeps its player and samples, and so plays on undisturbed.
        for (int j = i; j < sound_count - 1; j++) sound[j] = std::move(sound[j + 1]);
        // The slot left behind must not go on playing what it held.
        sound[--sound_count] = Sound();
        return 0;
    }
    return -1;
}

// Returns the address of the slot itself, valid as memory as long as the manager exists, though
// its content can change when sounds are unloaded.
Sound* ResourceManager::getSound(std::string label) {
    LogManager& log = LogManager::getInstance();
    log.writeLog(5, "RM::getSound(): Looking for sound '%s'.", label.c_str());
    for (int i = 0; i < sound_count; i++)
        if (sound[i].getLabel() == label) return &sound[i];
    log.writeLog("RM::getSound(): Warning! Sound '%s' not found.", label.c_str());
    return nullptr;
}

int ResourceManager::loadMusic(std::string filename, std::string label) {
    LogManager& log = LogManager::getInstance();
    if (!isStarted()) {
        log.writeLog("%s not started!", getType().c_str());
        return -1;
    }
    if (music_count == MAX_MUSICS) {
        log.writeLog("RM::loadMusic(): Error! Unable to add more musics (max is %d).", MAX_MUSICS);
        return -1;
    }
    // The empty label marks an unloaded track's slot, so no loaded track may carry it.
    if (label.empty()) {
        log.writeLog("RM::loadMusic(): Error! Must provide label for music.");
        return -1;
    }
    // Opens the file for streaming instead of reading it in, so the file has to remain available
    // while the track plays.
    if (music[music_count].loadMusic(filename) != 0) {
        log.writeLog("RM::loadmusic(): Error! Cannot load music from file '%s'.", filename.c_str());
        return -1;
    }
    music[music_count].setLabel(label);
    log.writeLog(1, "RM::loadMusic(): Music '%s' successfully loaded.", label.c_str());
    music_count++;
    return 0;
}

int ResourceManager::unloadMusic(std::string label) {
    if (!isStarted()) {
        LogManager::getInstance().writeLog("%s not started!", getType().c_str());
        return -1;
    }
    // A streamed track cannot move, so it keeps its slot under the empty label.
    for (int i = 0; i < music_count; i++) {
        if (music[i].getLabel() == label) {
            // The count is not lowered, so the slot still counts towards MAX_MUSICS until the next
            // startUp resets it. Other tracks keep their addresses, and pointers to them stay
            // good.
            music[i].setLabel("");
            return 0;
        }
    }
    return -1;
}

// Slots never shift here, unlike those of sounds, so a pointer keeps naming the same track until
// the manager is restarted and the slot is loaded again.
Music* ResourceManager::getMusic(std::string label) {
    LogManager& log = LogManager::getInstance();
    log.writeLog(5, "RM::getMusic(): Looking for music '%s'.", label.c_str());
    for (int i = 0; i < music_count; i++)
        if (music[i].getLabel() == label) return &music[i];
    log.writeLog("RM::getMusic(): Warning! Music '%s' not found.", label.c_str());
    return nullptr;
}

} // namespace qs
