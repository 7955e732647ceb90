// The floor: a plain SFML window cleared and presented, nothing drawn. In start-up mode, a
// plain SFML program that opens the engine's window and draws one frame of text.
#include <SFML/Graphics.hpp>
#include <SFML/Window/Context.hpp>

#include "frames.h"

// Gives the cost of a frame that draws nothing: each pass clears, swaps and waits for the GL to
// finish, and the median goes out as one line. Start-up mode branches off before that loop,
// reports its single text frame and returns.
int main(int argc, char** argv) {
    frames::Args args = frames::parse(argc, argv);
    frames::Size size = frames::sizeOf(args.columns);
    sf::RenderWindow window(sf::VideoMode(static_cast<unsigned int>(size.width),
                                          static_cast<unsigned int>(size.height), 32),
                            "Quasset");
    window.setPosition(sf::Vector2i(0, 0));
    // Looked up by name at run time, which can yield null, so each call is guarded.
    auto finish = sf::Context::getFunction("glFinish");
    if (args.startup) {
        sf::Font font;
        if (!font.loadFromFile(QS_BINARY_DIR "/qs-font.ttf")) return 1;
        std::vector<std::vector<frames::Cell>> screens = frames::screens(size, 1);
        sf::Text text("", font, 25);
        text.setStyle(sf::Text::Bold);
        // A whole row goes into one string, so 80 x 24 takes 24 draws, not 1,920; the cells'
        // colours are left out.
        for (int y = 0; y < size.rows; y++) {
            std::string row;
            for (int x = 0; x < size.columns; x++)
                row += screens[0][static_cast<std::size_t>(y * size.columns + x)].ch;
            text.setString(row);
            text.setPosition(0, static_cast<float>(y) * 32);
            window.draw(text);
        }
        window.display();
        if (finish) finish();
        frames::reportStartup("sfml");
        return 0;
    }
    std::vector<double> times;
    // The first 10 passes are warm-up: a count of 200 runs 210 and keeps 200 times.
    for (int i = 0; i < args.count + 10; i++) {
        frames::Clock::time_point start = frames::Clock::now();
        window.clear();
        window.display();
        if (finish) finish();
        if (i >= 10) times.push_back(frames::msSince(start));
    }
    frames::reportFrames("floor", times);
    return 0;
}
