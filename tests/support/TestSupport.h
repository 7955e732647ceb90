#ifndef QS_TEST_SUPPORT_H
#define QS_TEST_SUPPORT_H

#include <string>
#include <vector>

// Helpers shared by the tests. Every case runs in its own process, inside a
// fresh temporary working directory made by the test main.
namespace qstest {

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& content);
std::vector<std::string> readLines(const std::string& path);

/// Lines of the main log with the time and step prefixes stripped (default prefixes).
std::vector<std::string> logMessages(const std::string& path = "quasset.log");

/// Writes "qs-config.txt" with "headless:true," followed by `extra`.
void writeHeadlessConfig(const std::string& extra = "");

/// Copies the build's font into the working directory as "qs-font.ttf".
void installFont();

/// No audio device at all, on any machine: OpenAL Soft held to its ALSA output, and ALSA given
/// an empty configuration, which names no device. Call before the first audio object (or
/// before starting a program that inherits the environment).
void chooseNoAudioDevice();

/// A file of the source tree, by path relative to its root.
std::string sourcePath(const std::string& relative);

/// True when `needle` occurs in `lines`, whole-line match.
bool hasLine(const std::vector<std::string>& lines, const std::string& needle);

/// Index of the first whole-line match at or after `from`, or -1.
int findLine(const std::vector<std::string>& lines, const std::string& needle, int from = 0);

} // namespace qstest

#endif
