#ifndef QS_LOG_MANAGER_H
#define QS_LOG_MANAGER_H

#include <cstdarg>
#include <cstdio>
#include <map>
#include <string>

#include "core/Manager.h"

#if defined(__GNUC__)
#define QS_PRINTF(fmt, args) __attribute__((format(printf, fmt, args)))
#else
#define QS_PRINTF(fmt, args)
#endif

namespace qs {

/// Writes the engine's log: one line per message, with optional time and step
/// prefixes, filtered by level. Lines go to standard error while no file is open.
class LogManager : public Manager {
public:
    static LogManager& getInstance();
    ~LogManager() override;

    /// Opens the log file ($QUASSET_LOG, else the configured name), truncating it.
    int startUp() override;
    void shutDown() override;

    /// Written when `level` is at or below the log level; the message's length, 0 if filtered, -1
    /// on error.
    int writeLog(int level, const char* fmt, ...) const QS_PRINTF(3, 4);
    /// Always written.
    int writeLog(const char* fmt, ...) const QS_PRINTF(2, 3);
    /// Like writeLog, into an extra named log file.
    int writeMyLog(std::string file_name, int level, const char* fmt, ...) QS_PRINTF(4, 5);
    int writeMyLog(std::string file_name, const char* fmt, ...) QS_PRINTF(3, 4);

    void setFlush(bool new_do_flush = true) { do_flush = new_do_flush; }
    void setLogLevel(int new_log_level);
    int getLogLevel() const { return log_level; }
    void setLogTimeString(bool new_log_time_string) { log_time_string = new_log_time_string; }
    void setLogStepCount(bool new_log_step_count) { log_step_count = new_log_step_count; }
    /// Flushes the log file (every output stream when none is open); the C runtime's result.
    int flush() const;

private:
    LogManager();

    int writeEntry(std::FILE* p_target, int level, const char* fmt, std::va_list args) const;
    std::FILE* findLogFile(const std::string& file_name);

    bool do_flush;                               ///< flush after every line
    int log_level;                               ///< highest level written
    bool log_time_string;                        ///< prefix lines with the time
    bool log_step_count;                         ///< prefix lines with the step count
    std::FILE* p_f;                              ///< the main log file while open
    std::map<std::string, std::FILE*> log_files; ///< extra log files by name
};

} // namespace qs

#endif
