// The floor of the game's memory: a plain SFML program that opens the game's window, draws a
// line of text in the game's font and plays the title music for two seconds, the least any
// program does that shows characters and plays music. Then writes its peak resident memory.
// Runs in the build directory, where the game's data is.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include <SFML/Audio.hpp>
#include <SFML/Graphics.hpp>

int main() {
    sf::RenderWindow window(sf::VideoMode(1024, 768, 32), "Quasset",
                            sf::Style::Titlebar | sf::Style::Close);
    window.setVerticalSyncEnabled(true);
    sf::Font font;
    sf::Music music;
    if (!font.loadFromFile("qs-font.ttf") || !music.openFromFile("sounds/start-music.wav"))
        return 1;
    sf::Text text("Quasset", font, 25);
    text.setStyle(sf::Text::Bold);
    music.play();
    for (int frame = 0; frame < 60; frame++) {
        window.clear(sf::Color::Black);
        window.draw(text);
        window.display();
        std::this_thread::sleep_for(std::chrono::milliseconds(33));
    }
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) std::printf("%s\n", line.c_str());
    return 0;
}
