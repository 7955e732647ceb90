// The baseline of the game's start-up and memory: a plain SFML program that opens the game's
// window (1024 x 768, titled, closable) and draws one frame, then writes its peak resident
// memory. The start-up harness times it from its start to its first buffer swap.
#include <cstdio>
#include <fstream>
#include <string>

#include <SFML/Graphics.hpp>

int main() {
    sf::RenderWindow window(sf::VideoMode(1024, 768, 32), "Quasset",
                            sf::Style::Titlebar | sf::Style::Close);
    window.setVerticalSyncEnabled(true);
    window.clear(sf::Color::Black);
    window.display();
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) std::printf("%s\n", line.c_str());
    return 0;
}
