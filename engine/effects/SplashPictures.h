#ifndef QS_SPLASH_PICTURES_H
#define QS_SPLASH_PICTURES_H

// The splash screens' pictures, row by row, every row as wide as its frame. Internal to the
// splash objects. The lettering keeps its last columns free for the insect that lands there.
namespace qs {
namespace splash_pictures {

const int LETTERING_WIDTH = 47;
const int LETTERING_HEIGHT = 8;
const int FLYING_WIDTH = 11;
const int FLYING_HEIGHT = 7;
const int RESTING_WIDTH = 9;
const int RESTING_HEIGHT = 6;

// The engine's name, slanted.
const char* const LETTERING_SLANTED = "                                               "
                                      "   ____                             __         "
                                      "  / __ \\__  __ ____ _ _____ _____ ___  / /_    "
                                      " / / / / / / // __ `// ___// ___// _ \\/ __/    "
                                      "/ /_/ / /_/ // /_/ /(__  )(__  )/  __/ /_      "
                                      "\\___\\_\\__,_/ \\__,_//____//____/ \\___/\\__/      "
                                      "                                               "
                                      "                                               ";

// The same, upright.
const char* const LETTERING_UPRIGHT = "                                               "
                                      "  ____                               _         "
                                      " / __ \\ _   _  __ _  ___  ___  ___  | |_       "
                                      "| |  | | | | |/ _` |/ __|/ __|/ _ \\ | __|      "
                                      "| |__| | |_| | (_| |\\__ \\\\__ \\  __/ | |_       "
                                      " \\___\\_\\\\__,_|\\__,_||___/|___/\\___|  \\__|      "
                                      "                                               "
                                      "                                               ";

// The insect in flight, wings up and wings down.
const char* const FLYING_UP = "  \\\\   //  "
                              "   \\\\ //   "
                              "   (o o)   "
                              "  --(_)--  "
                              "   (___)   "
                              "    / \\    "
                              "           ";
const char* const FLYING_DOWN = "           "
                                "           "
                                "   (o o)   "
                                "  --(_)--  "
                                "  //___\\\\  "
                                " // / \\ \\\\ "
                                "           ";

// The insect at rest.
const char* const RESTING = "   \\ /   "
                            "  (o o)  "
                            " -(___)- "
                            "  (___)  "
                            "  // \\\\  "
                            "_________";

} // namespace splash_pictures
} // namespace qs

#endif
