// Both sprite file formats: what loads, and every fault with the lines that name it.
#include <fstream>
#include <string>
#include <vector>

#include "ResourceTest.h"
#include "media/Sprite.h"

using qstest::writeFile;
using restest::inOrder;
using restest::messagesFrom;

namespace {

// Puts `end` after each line, the last included, because both readers refuse a last line that has
// no line end. An empty list gives an empty string.
std::string joined(const std::vector<std::string>& lines, const std::string& end = "\n") {
    std::string s;
    for (const std::string& l : lines) s += l + end;
    return s;
}

// Two frames, 3 x 2, slowdown 4, red: lines 6 to 9 are the rows.
const std::vector<std::string> SIMPLE = {"2", "3", "2", "4", "red", "abc", "def", "ghi", "jkl"};

const std::vector<std::string> HEADER = {"frames 2",  "width 3",        "height 2",
                                         "color red", "transparency #", "slowdown 4"};
const std::vector<std::string> BODY = {"a#c", "def", "end", "ghi", "jk#", "end"};
// The loader requires a version with a value here; other footer lines are only listed as unused.
const std::vector<std::string> FOOTER = {"version 1"};

// A robust file: the header tag is line 1, so with the default sections the body's
// rows start at line 10, its closing tag is line 16 and the footer's is line 19.
std::string robust(const std::vector<std::string>& header = HEADER,
                   const std::vector<std::string>& body = BODY,
                   const std::vector<std::string>& footer = FOOTER) {
    std::vector<std::string> lines = {"<HEADER>"};
    lines.insert(lines.end(), header.begin(), header.end());
    lines.push_back("</HEADER>");
    lines.push_back("<BODY>");
    lines.insert(lines.end(), body.begin(), body.end());
    lines.push_back("</BODY>");
    lines.push_back("<FOOTER>");
    lines.insert(lines.end(), footer.begin(), footer.end());
    lines.push_back("</FOOTER>");
    return joined(lines);
}

// Takes its list by value, so the shared constants stay as they are for the other cases. `at` must
// be the index of an existing line, since it is not checked.
std::vector<std::string> with(std::vector<std::string> lines, size_t at, const std::string& line) {
    lines[at] = line;
    return lines;
}

// Loads through one fixed file name and label. Loading again adds a second sprite under "s", and
// lookups return the first, so a test that looks at several loads must unload between them.
class SpriteFile : public restest::Started {
protected:
    // Loads `content` as "sprite.txt" under the label "s"; the messages it wrote.
    std::vector<std::string> load(const std::string& content, int expected_result) {
        writeFile("sprite.txt", content);
        // Taken just before the load, so that the result holds the lines of this load and none
        // from earlier ones.
        size_t from = restest::logSize();
        // Does not stop on a wrong result: the messages are still returned and can show the cause.
        EXPECT_EQ(rm().loadSprite("sprite.txt", "s"), expected_result);
        return messagesFrom(from);
    }
};

void expectFrames(const qs::Sprite* s, const std::vector<std::string>& frames) {
    ASSERT_NE(s, nullptr);
    // The ASSERT lines return from this function alone and the caller goes on. They keep the loop
    // below from asking for frames that are not there.
    ASSERT_EQ(s->getFrameCount(), static_cast<int>(frames.size()));
    for (size_t i = 0; i < frames.size(); i++) {
        qs::Frame f = s->getFrame(static_cast<int>(i));
        // A frame's rows are stored end to end without separators: "abc" and "def" become
        // "abcdef".
        EXPECT_EQ(f.getString(), frames[i]) << "frame " << i;
        // Each frame carries its own size, which must agree with that of its sprite.
        EXPECT_EQ(f.getWidth(), s->getWidth());
        EXPECT_EQ(f.getHeight(), s->getHeight());
    }
}

TEST_F(SpriteFile, SimpleFileLoadsWithLfOrCrLf) {
    for (const char* end : {"\n", "\r\n"}) {
        // Names the line end in words, as the characters themselves would not show in a failure
        // report.
        SCOPED_TRACE(end[0] == '\r' ? "CR-LF" : "LF");
        std::vector<std::string> messages = load(joined(SIMPLE, end), 0);
        EXPECT_TRUE(inOrder(messages, {"RM::loadSprite(): Loading sprite 'sprite.txt'."}));
        qs::Sprite* s = rm().getSprite("s");
        expectFrames(s, {"abcdef", "ghijkl"});
        EXPECT_EQ(s->getWidth(), 3);
        EXPECT_EQ(s->getHeight(), 2);
        EXPECT_EQ(s->getSlowdown(), 4);
        EXPECT_EQ(s->getColor(), qs::RED);
        // The simple format has no transparency setting, so the value stays 0, meaning none.
        EXPECT_EQ(s->getTransparency(), 0);
        EXPECT_EQ(s->getLabel(), "s");
        // The next pass uses the same label, and its lookup would find this sprite if it stayed.
        ASSERT_EQ(rm().unloadSprite("s"), 0);
    }
}

TEST_F(SpriteFile, RobustFileLoadsWithLfOrCrLf) {
    for (const char* end : {"\n", "\r\n"}) {
        SCOPED_TRACE(end[0] == '\r' ? "CR-LF" : "LF");
        std::string text = robust();
        if (end[0] == '\r') {
            std::string crlf;
            // Turns each LF into CR and LF. robust() joins its lines with LF only, so no CR can be
            // there already.
            for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
            text = crlf;
        }
        load(text, 0);
        qs::Sprite* s = rm().getSprite("s");
        // The transparent character is stored like any other: '#' stays in the frame text.
        expectFrames(s, {"a#cdef", "ghijk#"});
        EXPECT_EQ(s->getSlowdown(), 4);
        EXPECT_EQ(s->getColor(), qs::RED);
        EXPECT_EQ(s->getTransparency(), '#');
        ASSERT_EQ(rm().unloadSprite("s"), 0);
    }
}

TEST_F(SpriteFile, LoadingWritesTheFormatAndTheSettingsAtTheirLevels) {
    // High enough for the settings, the frames read and the finished frames to be written, which
    // the default level leaves out.
    qs::LogManager::getInstance().setLogLevel(15);
    std::vector<std::string> messages = load(joined(SIMPLE), 0);
    // inOrder() accepts other lines in between, so this fixes the order and not the complete
    // output. Reading counts frames from 0, while the list of finished frames counts from 1.
    EXPECT_TRUE(inOrder(
        messages,
        {"RM::loadSprite(): Loading sprite 'sprite.txt'.",
         "RM::loadSprite(): assuming simple sprite file format.", "\t      Frames: 2",
         "\t       Width: 3", "\t      Height: 2", "\t    Slowdown: 4", "\t       Color: Red",
         "RM::loadSimpleSprite(): Reading frame 0.", "RM::loadSimpleSprite(): Reading frame 1.",
         "RM::loadSprite(): Sprite 's' frames:", "\tFrame 1:", "\tabc", "\tdef",
         "\tFrame 2:", "\tghi", "\tjkl", "RM::loadSprite(): Sprite 's' loaded."}));

    // The label "s" is now used twice, which does no harm because only the log is examined.
    messages = load(robust(), 0);
    EXPECT_TRUE(inOrder(messages, {"RM::loadSprite(): assuming robust sprite file format.",
                                   "\t      Frames: 2", "\t       Width: 3", "\t      Height: 2",
                                   "\t    Slowdown: 4", "\tTransparency: #", "\t       Color: Red",
                                   "RM::loadSprite(): Sprite 's' loaded."}));
}

TEST_F(SpriteFile, NothingAboveTheLogLevelIsWritten) {
    std::vector<std::string> messages = load(joined(SIMPLE), 0);
    // An exact comparison: a successful load leaves this line alone at the level the log starts
    // with.
    EXPECT_EQ(messages, std::vector<std::string>{"RM::loadSprite(): Loading sprite 'sprite.txt'."});
}

TEST_F(SpriteFile, SimpleSettingsReadLikeAtoi) {
    // Leading blanks and trailing text are ignored; "3abc" is 3.
    load(joined({"1abc", " 3 cells", "1", "0", "green", "xyz"}), 0);
    // The first line "1abc" passes the format test as well, since it too is judged by its leading
    // number.
    qs::Sprite* s = rm().getSprite("s");
    expectFrames(s, {"xyz"});
    EXPECT_EQ(s->getSlowdown(), 0);
    EXPECT_EQ(s->getColor(), qs::GREEN);
}

// One file that must be refused, with the lines that say why. The names become parts of test
// names, so they must be unique and consist of letters, digits or underscores.
struct BadFile {
    const char* name;
    std::string content;
    // May be empty: the case then checks only the result and the closing line, as for a header
    // without settings.
    std::vector<std::string> messages; // in this order, before the not-loaded line
    // Set before the load. All cases but one use 0; the one with zero frames needs 1, as it lists
    // left-over body lines.
    int log_level;
};

// GoogleTest finds this by argument type and uses it to print a parameter. Without it a report
// would dump the raw bytes of the struct.
void PrintTo(const BadFile& c, std::ostream* os) {
    *os << c.name;
}

// Joins load() and the running managers of the fixture with GetParam(), both of which TEST_P
// needs.
class BadSpriteFile : public SpriteFile, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadSpriteFile, GivesItsMessagesAndLoadsNothing) {
    const BadFile& c = GetParam();
    // Follows SetUp(), which has started the log by then.
    qs::LogManager::getInstance().setLogLevel(c.log_level);
    std::vector<std::string> expected = c.messages;
    // Ends each refused load, so it must come after the case's own lines. It has "NOT" in
    // capitals, unlike the line written when a file cannot be opened.
    expected.push_back("RM::loadSprite(): Sprite 's' NOT loaded.");
    EXPECT_TRUE(inOrder(load(c.content, -1), expected));
    // A refused file must leave nothing in the store, even if some of its frames were read.
    EXPECT_EQ(rm().getSprite("s"), nullptr);
}

// Comes from the line reader when the file ends before a line end, also when text stands before
// that end. A blank line does not cause it.
const std::string EOF_LINE = "getLine(): Error! Unexpected end of file.";
// Written by the simple reader for a blank line as well as for the real end of the file. Cases
// with a blank line therefore expect this line without the one above.
const std::string SIMPLE_EOF = "RM::loadSimpleSprite(): Error! Unexpected end of file.";
// The two lines that follow an unknown colour in both formats.
const std::string VALID1 = "  Valid colors are: black, red, green, yellow,";
const std::string VALID2 = "                    blue, magenta, cyan and white.";

// Sprite file lines may hold 65536 characters besides their line ends.
const std::string WIDE(65536, 'x');
// One character more than a line may hold, for the refused side of the bound.
const std::string TOO_WIDE(65537, 'x');
std::string tooLong(int line) {
    // Lines count from 1, the first line that tells the formats apart included.
    return "getLine(): Error! Line " + std::to_string(line) + " is longer than 65536 characters.";
}

const BadFile BAD_FILES[] = {
    // Telling the formats apart.
    {"FirstLineZero",
     "0\n3\n",
     {"RM::loadSprite(): Error! Unknown sprite file format.",
      "RM::loadSprite(): First line is '0'."},
     0},
    {"FirstLineText",
     "frames 2\n",
     {"RM::loadSprite(): Error! Unknown sprite file format.",
      "RM::loadSprite(): First line is 'frames 2'."},
     0},
    {"EmptyFile",
     "",
     {EOF_LINE, "RM::loadSprite(): Error! Unknown sprite file format.",
      "RM::loadSprite(): First line is ''."},
     0},
    {"BinaryData",
     std::string("\x01\x02\xff\x00\x7f\n\x80", 7),
     {"RM::loadSprite(): Error! Unknown sprite file format."},
     0},
    {"HeaderTagInCapitalsOnly",
     "<header>\n",
     {"RM::loadSprite(): Error! Unknown sprite file format."},
     0},

    // Lines beyond the bound, also in a file without line ends.
    {"FirstLineTooLong",
     "1" + WIDE + "\n",
     {tooLong(1), "RM::loadSprite(): Error! Unknown sprite file format.",
      "RM::loadSprite(): First line is ''."},
     0},
    {"NoLineEnds",
     std::string(1 << 17, '7'),
     {tooLong(1), "RM::loadSprite(): Error! Unknown sprite file format."},
     0},
    {"SimpleRowTooLong",
     joined({"1", "65537", "1", "0", "red", TOO_WIDE}),
     {tooLong(6), SIMPLE_EOF, "\tReading frame 1 of 1, row 1 of 1."},
     0},
    {"SimpleTooLongAfterTheRows",
     joined(SIMPLE) + TOO_WIDE,
     {tooLong(10), "RM::loadSimpleSprite(): Error line 10!"},
     0},
    {"RobustHeaderLineTooLong",
     robust(with(HEADER, 3, "color " + WIDE)),
     {tooLong(5), "readData(): Error! Never encountered '</HEADER>'."},
     0},

    // The simple format's settings.
    {"SimpleEndsBeforeWidth", "1\n", {EOF_LINE, SIMPLE_EOF, "\tMissing width (an integer)."}, 0},
    {"SimpleBlankWidth", "1\n\n", {SIMPLE_EOF, "\tMissing width (an integer)."}, 0},
    {"SimpleBlankHeight", "1\n3\n\n", {SIMPLE_EOF, "\tMissing height (an integer)."}, 0},
    {"SimpleBlankSlowdown", "1\n3\n2\n\n", {SIMPLE_EOF, "\tMissing slowdown (an integer)."}, 0},
    {"SimpleBlankColor", "1\n3\n2\n0\n\n", {SIMPLE_EOF, "\tMissing color (a string)."}, 0},
    {"SimpleWidthZero",
     joined(with(SIMPLE, 1, "0")),
     {"RM::loadSimpleSprite(): Error line 2! Width is '0'."},
     0},
    {"SimpleHeightText",
     joined(with(SIMPLE, 2, "tall")),
     {"RM::loadSimpleSprite(): Error line 3! Height is 'tall'."},
     0},
    {"SimpleSlowdownNegative",
     joined(with(SIMPLE, 3, "-1")),
     {"RM::loadSimpleSprite(): Error line 4! Slowdown is '-1'."},
     0},
    {"SimpleColorCapitalised",
     joined(with(SIMPLE, 4, "Red")),
     {"RM::loadSimpleSprite(): Error line 5! Unrecognized color 'Red'.", VALID1, VALID2},
     0},
    {"SimpleColorDefault",
     joined(with(SIMPLE, 4, "default")),
     {"RM::loadSimpleSprite(): Error line 5! Unrecognized color 'default'.", VALID1, VALID2},
     0},
    {"SimpleColorTrailingBlank",
     joined(with(SIMPLE, 4, "red ")),
     {"RM::loadSimpleSprite(): Error line 5! Unrecognized color 'red '."},
     0},

    // The simple format's rows.
    {"SimpleShortRow",
     joined(with(SIMPLE, 6, "de")),
     {"RM::loadSimpleSprite(): Error line 7!", "\tWidth is 2, expected 3."},
     0},
    {"SimpleLongRow",
     joined(with(SIMPLE, 8, "jklm")),
     {"RM::loadSimpleSprite(): Error line 9!", "\tWidth is 4, expected 3."},
     0},
    {"SimpleBlankRow",
     joined(with(SIMPLE, 7, "")),
     {SIMPLE_EOF, "\tReading frame 2 of 2, row 1 of 2."},
     0},
    {"SimpleMissingFrame",
     joined({"2", "3", "2", "4", "red", "abc", "def"}),
     {EOF_LINE, SIMPLE_EOF, "\tReading frame 2 of 2, row 1 of 2."},
     0},
    {"SimpleLastRowWithoutLineEnd",
     joined(SIMPLE).substr(0, joined(SIMPLE).size() - 1),
     {EOF_LINE, SIMPLE_EOF, "\tReading frame 2 of 2, row 2 of 2."},
     0},
    {"SimpleBlankLineAfterRows",
     joined(SIMPLE) + "\n",
     {"RM::loadSimpleSprite(): Error line 10!", "\tExtra file data: ''"},
     0},
    {"SimpleCrLfBlankLineAfterRows",
     joined(SIMPLE, "\r\n") + "\r\n",
     {"RM::loadSimpleSprite(): Error line 10!", "\tExtra file data: ''"},
     0},
    {"SimpleTextAfterRows",
     joined(SIMPLE) + "more",
     {"RM::loadSimpleSprite(): Error line 10!", "\tExtra file data: 'more'"},
     0},
    {"SimpleHugeFrameCount",
     joined(with(SIMPLE, 0, "2000000000")),
     {EOF_LINE, SIMPLE_EOF, "\tReading frame 3 of 2000000000, row 1 of 2."},
     0},
    {"SimpleOverflowingSize",
     joined(with(SIMPLE, 1, "99999999999999999999")),
     {"RM::loadSimpleSprite(): Error line 6!", "\tWidth is 3, expected 2147483647."},
     0},

    // The robust format's sections.
    {"RobustEmptyHeader", "<HEADER>\n</HEADER>\n", {}, 0},
    {"RobustHeaderNeverClosed",
     "<HEADER>\nframes 1\n",
     {EOF_LINE, "readData(): Error! Never encountered '</HEADER>'."},
     0},
    {"RobustBlankLineInHeader",
     "<HEADER>\nframes 1\n\nwidth 1\n</HEADER>\n",
     {"readData(): Error! Never encountered '</HEADER>'."},
     0},
    {"RobustBlankLineBeforeBody",
     joined({"<HEADER>", "frames 1", "width 1", "height 1", "</HEADER>", "", "<BODY>"}),
     {"readData(): Error line 6! Expected '<BODY>', have ''."},
     0},
    {"RobustFooterMissing",
     joined({"<HEADER>", "frames 1", "width 1", "height 1", "</HEADER>", "<BODY>", "x", "end",
             "</BODY>"}),
     {EOF_LINE, "readData(): Error line 9! Expected '<FOOTER>', have ''."},
     0},
    {"RobustFooterCloseWithoutLineEnd",
     robust().substr(0, robust().size() - 1),
     {EOF_LINE, "readData(): Error! Never encountered '</FOOTER>'."},
     0},
    {"RobustEmptyFooter", robust(HEADER, BODY, {}), {}, 0},

    // The robust header.
    {"RobustMissingFrames",
     robust({"width 3", "height 2"}),
     {"RM::loadRobustSprite(): Error! Missing 'frames' in header."},
     0},
    {"RobustMissingWidth",
     robust({"frames 2", "height 2"}),
     {"RM::loadRobustSprite(): Error! Missing 'width' in header."},
     0},
    {"RobustMissingHeight",
     robust({"frames 2", "width 3"}),
     {"RM::loadRobustSprite(): Error! Missing 'height' in header."},
     0},
    {"RobustFramesMinusOneIsMissing",
     robust(with(HEADER, 0, "frames -1")),
     {"RM::loadRobustSprite(): Error! Missing 'frames' in header."},
     0},
    {"RobustUnknownColor",
     robust(with(HEADER, 3, "color purple")),
     {"RM::loadRobustSprite(): Error! Unrecognized color 'purple'.", VALID1, VALID2},
     0},
    {"RobustColorCapitalised",
     robust(with(HEADER, 3, "color Red")),
     {"RM::loadRobustSprite(): Error! Unrecognized color 'Red'."},
     0},

    // The robust body.
    {"RobustEndInCapitals",
     robust(HEADER, with(BODY, 2, "END")),
     {"\tError! Line 12: Expected 'end'.", "\tLine 12: 'END'",
      "RM::loadRobustSprite(): Error! No frame data to add."},
     0},
    {"RobustShortRow",
     robust(HEADER, with(BODY, 4, "jk")),
     {"\tError! Line 14: Line length is 2 (frame width is 3).", "\tLine 14: 'jk'",
      "RM::loadRobustSprite(): Error! No frame data to add."},
     0},
    {"RobustTooFewFrames",
     robust(with(HEADER, 0, "frames 3")),
     {"\tError! Line 16: No more frame data before 'end'.",
      "RM::loadRobustSprite(): Error! No frame data to add."},
     0},
    {"RobustMissingEnd",
     robust(HEADER, {"a#c", "def", "end", "ghi", "jk#"}),
     {"\tError! Line 15: No more frame data before 'end'."},
     0},
    {"RobustHugeFrameCount",
     robust(with(HEADER, 0, "frames 2000000000")),
     {"\tError! Line 16: No more frame data before 'end'.",
      "RM::loadRobustSprite(): Error! No frame data to add."},
     0},
    {"RobustHugeWidth",
     robust(with(HEADER, 1, "width 2147483647")),
     {"\tError! Line 10: Line length is 3 (frame width is 2147483647)."},
     0},
    {"RobustHeightZero",
     robust(with(HEADER, 2, "height 0")),
     {"\tError! Line 10: Expected 'end'.", "RM::loadRobustSprite(): Error! No frame data to add."},
     0},
    {"RobustFramesZero",
     robust(with(HEADER, 0, "frames 0")),
     {"RM::loadRobustSprite(): Error! Extra BODY:", "\tline 10: a#c", "\tline 11: def",
      "\tline 12: end", "\tline 13: ghi", "\tline 14: jk#", "\tline 15: end"},
     1},
    {"RobustFramesNegative",
     robust(with(HEADER, 0, "frames -5")),
     {"Sprite::Sprite(): Error! Unable to allocate -5 frames.", "\tline 10: a#c"},
     0},
    {"RobustExtraFrame",
     robust(with(HEADER, 0, "frames 1")),
     {"\tline 13: ghi", "\tline 14: jk#", "\tline 15: end"},
     0},

    // The robust footer.
    {"RobustVersionWithoutValue",
     robust(HEADER, BODY, {"version"}),
     {"RM::loadRobustSprite(): Error! Missing 'version' in FOOTER (line 19)."},
     0},
    {"RobustNoVersion",
     robust(HEADER, BODY, {"author me"}),
     {"RM::loadRobustSprite(): Error! Missing 'version' in FOOTER (line 19)."},
     0},
};

INSTANTIATE_TEST_SUITE_P(Cases, BadSpriteFile, ::testing::ValuesIn(BAD_FILES),
                         [](const ::testing::TestParamInfo<BadFile>& info) {
                             // Ends the test's full name, for example
                             // Cases/BadSpriteFile.GivesItsMessagesAndLoadsNothing/EmptyFile, so a
                             // single case can be picked with a filter.
                             return std::string(info.param.name);
                         });

TEST_F(SpriteFile, RowsAsLongAsTheLineBoundLoadWithLfOrCrLf) {
    // The CR must not count towards the bound: such a row has 65537 characters before its LF and
    // still has to load.
    for (const char* end : {"\n", "\r\n"}) {
        SCOPED_TRACE(end[0] == '\r' ? "CR-LF" : "LF");
        // The same sprite in both formats. The height of 2 makes a frame of 131072 characters, so
        // the bound holds for a line and not for a frame.
        for (const std::string& file :
             {joined({"1", "65536", "2", "0", "red", WIDE, WIDE}, end),
              joined({"<HEADER>", "frames 1", "width 65536", "height 2", "</HEADER>", "<BODY>",
                      WIDE, WIDE, "end", "</BODY>", "<FOOTER>", "version 1", "</FOOTER>"},
                     end)}) {
            load(file, 0);
            const qs::Sprite* s = rm().getSprite("s");
            ASSERT_NE(s, nullptr);
            ASSERT_EQ(s->getFrameCount(), 1);
            EXPECT_TRUE(s->getFrame(0).getString() == WIDE + WIDE); // too long to print
            // Both formats load under "s", so the second file's check would otherwise see the
            // first file's sprite.
            ASSERT_EQ(rm().unloadSprite("s"), 0);
        }
    }
}

TEST_F(SpriteFile, RobustKeysTakeAnySeparator) {
    for (const char* sep : {" ", ":", "="}) {
        SCOPED_TRACE(sep);
        std::vector<std::string> header;
        for (const std::string& line : HEADER) {
            // Each default header line has exactly one blank, between key and value. With ":" the
            // line "width 3" becomes "width:3".
            size_t blank = line.find(' ');
            header.push_back(line.substr(0, blank) + sep + line.substr(blank + 1));
        }
        load(robust(header), 0);
        qs::Sprite* s = rm().getSprite("s");
        // Besides loading, the values must come out without the separator: a width or transparency
        // that kept it would show here.
        expectFrames(s, {"a#cdef", "ghijk#"});
        EXPECT_EQ(s->getTransparency(), '#');
        ASSERT_EQ(rm().unloadSprite("s"), 0);
    }
}

TEST_F(SpriteFile, RobustAbsentOptionalSettingsGiveDefaultsAndWarnings) {
    // Raised so that the three warnings and the settings are written.
    qs::LogManager::getInstance().setLogLevel(5);
    // Leaves just the three required settings. The default body still fits them, with two frames
    // of 3 x 2.
    std::vector<std::string> messages = load(robust({"frames 2", "width 3", "height 2"}), 0);
    EXPECT_TRUE(inOrder(messages, {"RM::loadRobustSprite(): Warning! No 'color' in header.",
                                   "RM::loadRobustSprite(): Warning! No 'transparency' in header.",
                                   "RM::loadRobustSprite(): Warning! No 'slowdown' in header.",
                                   "\tTransparency: (none)", "\t       Color: White"}));
    qs::Sprite* s = rm().getSprite("s");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getColor(), qs::WHITE);
    // Zero stands for no transparency and is written to the log as "(none)".
    EXPECT_EQ(s->getTransparency(), 0);
    EXPECT_EQ(s->getSlowdown(), 0);
}

TEST_F(SpriteFile, RobustColorDefaultIsWhite) {
    // The word "default" is a colour in the robust format only; the simple reader refuses it as
    // unrecognized.
    load(robust(with(HEADER, 3, "color default")), 0);
    ASSERT_NE(rm().getSprite("s"), nullptr);
    EXPECT_EQ(rm().getSprite("s")->getColor(), qs::WHITE);
}

TEST_F(SpriteFile, RobustRepeatedSettingTakesTheLaterWithAWarning) {
    qs::LogManager::getInstance().setLogLevel(1);
    std::vector<std::string> header = HEADER;
    // Puts a second width after "width 3", giving frames, width 3, width 1, height and the rest.
    header.insert(header.begin() + 2, "width 1");
    // The body has rows of one character, which fit only the later width. If "width 3" won, the
    // first row would be refused for its length and nothing would load.
    std::vector<std::string> messages = load(robust(header, {"a", "b", "end", "c", "d", "end"}), 0);
    EXPECT_TRUE(inOrder(messages, {"matchLineInt(): Warning! 'width 1' matches multiple lines."}));
    ASSERT_NE(rm().getSprite("s"), nullptr);
    EXPECT_EQ(rm().getSprite("s")->getWidth(), 1);

    // Does the same for a text setting, which goes through matchLineStr() instead of
    // matchLineInt(). The repeated line stands at the end, so the two need not be neighbours.
    header = with(HEADER, 3, "color blue");
    header.push_back("color green");
    messages = load(robust(header), 0);
    EXPECT_TRUE(
        inOrder(messages, {"matchLineStr(): Warning! 'color green' matches multiple lines."}));
}

TEST_F(SpriteFile, RobustLeftOverLinesAreListedAndDoNotStopTheLoad) {
    qs::LogManager::getInstance().setLogLevel(1);
    // Works on a copy, as HEADER is shared by the other tests.
    std::vector<std::string> header = HEADER;
    header.push_back("# drawn by hand");
    // "version 2" is taken as the required setting and so is not listed; only "author me" is left
    // over. Its value shows that versions other than 1 load too.
    std::vector<std::string> messages = load(robust(header, BODY, {"version 2", "author me"}), 0);
    EXPECT_TRUE(inOrder(
        messages, {"RM::loadRobustSprite(): Warning! Unused HEADER lines:", "\t'# drawn by hand'",
                   "RM::loadRobustSprite(): Warning! Unused FOOTER lines:", "\t'author me'",
                   "RM::loadSprite(): Sprite 's' loaded."}));
}

TEST_F(SpriteFile, RobustTextAfterTheFooterIsNeverRead) {
    // Reading stops at the closing footer tag, so neither blank lines nor a missing line end
    // matter after it. The simple format is stricter and refuses anything after its last row.
    load(robust() + "\n\ngarbage\x01\x02 without end", 0);
    expectFrames(rm().getSprite("s"), {"a#cdef", "ghijk#"});
}

TEST_F(SpriteFile, MissingFileIsReportedByNameAndLabel) {
    size_t from = restest::logSize();
    // Calls loadSprite() directly, because load() would write the file first. The file's name and
    // the label differ, so each message shows which of the two it gives.
    EXPECT_EQ(rm().loadSprite("no-such-file.txt", "ghost"), -1);
    EXPECT_TRUE(inOrder(messagesFrom(from), {"RM::loadSprite(): Error! Cannot open file "
                                             "'no-such-file.txt'.",
                                             "RM::loadSprite(): Sprite 'ghost' not loaded."}));
}

TEST_F(SpriteFile, SimpleReaderRefusesAFrameCountBelowOne) {
    // The format test keeps such files from the reader; called directly it names the line.
    writeFile("zero.txt", joined(with(SIMPLE, 0, "0")));
    // loadSimpleSprite() reads from a stream its caller has opened and starts at the frame count,
    // the first line.
    std::ifstream file("zero.txt");
    size_t from = restest::logSize();
    // Called directly, the reader reports failure with a null pointer, not with -1 as loadSprite()
    // does.
    EXPECT_EQ(rm().loadSimpleSprite(file), nullptr);
    EXPECT_TRUE(inOrder(messagesFrom(from),
                        {"RM::loadSimpleSprite(): Error line 1! Number of frames is 0."}));
}

TEST_F(SpriteFile, LineNumbersStartAgainForEveryFile) {
    load(joined(SIMPLE), 0);
    std::vector<std::string> messages = load(joined(with(SIMPLE, 1, "0")), -1);
    EXPECT_TRUE(inOrder(messages, {"RM::loadSimpleSprite(): Error line 2! Width is '0'."}));
}

} // namespace
