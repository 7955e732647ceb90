/*
 * Turns each message into one line of text and sends it to the main log file or to an extra file
 * opened at its first use, falling back to standard error when the chosen file is not open. The
 * four variadic entry points unpack their arguments and end in writeEntry, which adds the prefixes
 * and works out the result. startUp opens the main file; shutDown closes it together with the
 * extra ones. Main-log messages outside that span go to standard error.
 */
#include "core/LogManager.h"

#include <cstdlib>

#include "core/Config.h"
#include "core/GameManager.h"
#include "core/utility.h"

namespace qs {

LogManager::LogManager()
    : do_flush(false), log_level(0), log_time_string(true), log_step_count(true), p_f(nullptr) {
    setType("LogManager");
}

// Other singletons may still write while the program ends: leave nothing dangling.
LogManager::~LogManager() {
    if (p_f) std::fclose(p_f);
    p_f = nullptr;
    for (auto& entry : log_files) std::fclose(entry.second);
    log_files.clear();
}

LogManager& LogManager::getInstance() {
    static LogManager log_manager;
    return log_manager;
}

int LogManager::startUp() {
    if (isStarted()) {
        writeLog("%s::startup(): Warning! %s already started.", getType().c_str(),
                 getType().c_str());
        return -1;
    }
    const char* from_env = std::getenv("QUASSET_LOG");
    std::string file_name = from_env ? from_env : Config::getInstance().getLogfile();
    p_f = std::fopen(file_name.c_str(), "w");
    if (!p_f) {
        writeLog("LogManager::startup(): Warning! Unable to open file '%s'.", file_name.c_str());
        return -1;
    }
    // Marked started only once the file is open, so a failed start can be tried again.
    Manager::startUp();
    writeLog(5, "LogManager::startUp(): successfully started.");
    return 0;
}

void LogManager::shutDown() {
    Manager::shutDown();
    // Written before the file is closed, so that the message still lands in it.
    writeLog(5, "LogManager::shutDown(): successfully stopped.");
    if (p_f) {
        std::fclose(p_f);
        p_f = nullptr;
    }
    for (auto& entry : log_files) std::fclose(entry.second);
    log_files.clear();
}

int LogManager::writeEntry(std::FILE* p_target, int level, const char* fmt,
                           std::va_list args) const {
    if (level > log_level) return 0;
    std::FILE* out = p_target ? p_target : stderr;
    // A failed piece does not stop the rest: the remaining parts are still attempted and the
    // failure shows in the result, which otherwise counts the message without prefixes or newline.
    bool failed = false;
    if (log_time_string) failed |= std::fprintf(out, "%s ", getTimeString()) < 0;
    if (log_step_count)
        failed |= std::fprintf(out, "%4d ", GameManager::getInstance().getStepCount()) < 0;
    int length = std::vfprintf(out, fmt, args);
    failed |= length < 0;
    failed |= std::fputc('\n', out) == EOF;
    if (do_flush) std::fflush(out);
    return failed ? -1 : length;
}

int LogManager::writeLog(int level, const char* fmt, ...) const {
    if (level > log_level) return 0;
    std::va_list args;
    va_start(args, fmt);
    int result = writeEntry(p_f, level, fmt, args);
    va_end(args);
    return result;
}

int LogManager::writeLog(const char* fmt, ...) const {
    std::va_list args;
    va_start(args, fmt);
    // Passing log_level itself as the level lets the message through the filter in writeEntry,
    // whatever the setting.
    int result = writeEntry(p_f, log_level, fmt, args);
    va_end(args);
    return result;
}

std::FILE* LogManager::findLogFile(const std::string& file_name) {
    // The configured name stands for the main file, even when QUASSET_LOG chose another path for
    // it.
    if (file_name == Config::getInstance().getLogfile()) return p_f;
    auto found = log_files.find(file_name);
    if (found != log_files.end()) return found->second;
    writeLog(5, "LogManager::writeMyLog(): File %s is new.", file_name.c_str());
    std::FILE* p_file = std::fopen(file_name.c_str(), "w");
    if (!p_file) {
        writeLog("LogManager::startup(): Warning! Unable to open file '%s'.\n", file_name.c_str());
        // Nothing is stored on failure, so a later call tries again; writeEntry turns the null
        // into standard error.
        return nullptr;
    }
    log_files[file_name] = p_file;
    return p_file;
}

int LogManager::writeMyLog(std::string file_name, int level, const char* fmt, ...) {
    // Filtered before the lookup, so a suppressed message neither creates nor truncates a file.
    if (level > log_level) return 0;
    std::FILE* p_file = findLogFile(file_name);
    std::va_list args;
    va_start(args, fmt);
    int result = writeEntry(p_file, level, fmt, args);
    va_end(args);
    return result;
}

int LogManager::writeMyLog(std::string file_name, const char* fmt, ...) {
    std::FILE* p_file = findLogFile(file_name);
    std::va_list args;
    va_start(args, fmt);
    int result = writeEntry(p_file, log_level, fmt, args);
    va_end(args);
    return result;
}

void LogManager::setLogLevel(int new_log_level) {
    log_level = new_log_level;
    if (log_level > 1) writeLog("setLogLevel(): log level %d", log_level);
}

int LogManager::flush() const {
    return std::fflush(p_f);
}

} // namespace qs
