/*
 * Gives the tests access to whole files and single lines, and writes the set-up files they need.
 * The set-up helpers go through writeFile() with relative paths, so the working directory must
 * already be the case's own. Log reading builds on readLines(), and both line searches share
 * findLine().
 */
#include "TestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace qstest {

// A file that cannot be opened gives an empty string, not an error, so callers that care must
// check.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void writeFile(const std::string& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        throw std::runtime_error("cannot write " + path);
    out << content;
}

std::vector<std::string> readLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path, std::ios::binary);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::vector<std::string> logMessages(const std::string& path) {
    // A default line is "hh:mm:ss " then the step count in four columns and a blank.
    std::vector<std::string> messages;
    // The prefix is 9 + 4 + 1 = 14 characters; a shorter line is kept whole.
    for (const std::string& line : readLines(path))
        messages.push_back(line.size() >= 14 ? line.substr(14) : line);
    return messages;
}

void writeHeadlessConfig(const std::string& extra) {
    writeFile("qs-config.txt", "headless:true,\n" + extra);
}

void installFont() {
    writeFile("qs-font.ttf", readFile(QS_BINARY_DIR "/qs-font.ttf"));
}

void chooseNoAudioDevice() {
    writeFile("no-devices.conf", "");
    // An absolute path stays valid if the working directory changes later.
    const std::string config = std::filesystem::current_path() / "no-devices.conf";
    setenv("ALSA_CONFIG_PATH", config.c_str(), 1);
    setenv("ALSOFT_DRIVERS", "alsa", 1);
}

std::string sourcePath(const std::string& relative) {
    return std::string(QS_SOURCE_DIR) + "/" + relative;
}

bool hasLine(const std::vector<std::string>& lines, const std::string& needle) {
    return findLine(lines, needle) >= 0;
}

int findLine(const std::vector<std::string>& lines, const std::string& needle, int from) {
    // A negative start counts as 0, and one past the end finds nothing.
    for (int i = from < 0 ? 0 : from; i < static_cast<int>(lines.size()); ++i)
        if (lines[i] == needle)
            return i;
    return -1;
}

} // namespace qstest
