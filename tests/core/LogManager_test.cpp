/*
 * Drives the shared LogManager through start, write, filter and stop, and checks both what the
 * calls return and what lands in a file or on standard error. A second startUp() on a running log
 * returns -1, so each case that begins by asserting 0 needs a log that is stopped and has its
 * default settings. Text is read back after shutDown(), after flush() or with setFlush(true).
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>

#include "TestSupport.h"
#include "core/Config.h"
#include "core/LogManager.h"

namespace {

using qstest::readFile;
using qstest::readLines;

class LogManagerTest : public testing::Test {
protected:
    qs::LogManager& log = qs::LogManager::getInstance();
};

TEST_F(LogManagerTest, LevelsFilterAndLengthsCountTheMessageOnly) {
    ASSERT_EQ(log.startUp(), 0);
    EXPECT_EQ(log.writeLog(1, "hidden %d", 1), 0);
    EXPECT_EQ(log.writeLog("abc"), 3);
    // "level zero" is ten characters: the count is taken after formatting and leaves out the time,
    // the step count and the newline.
    EXPECT_EQ(log.writeLog(0, "level %s", "zero"), 10);
    log.setLogLevel(1);
    EXPECT_EQ(log.writeLog(1, "shown"), 5);
    // Going to level 2 writes a line of its own, while going to 1 above wrote none, so the
    // expected list holds a single setLogLevel() entry.
    log.setLogLevel(2);
    EXPECT_EQ(log.getLogLevel(), 2);
    EXPECT_EQ(log.writeLog(3, "too fine"), 0);
    log.shutDown();

    EXPECT_EQ(qstest::logMessages(), (std::vector<std::string>{"abc", "level zero", "shown",
                                                               "setLogLevel(): log level 2"}));
}

TEST_F(LogManagerTest, DefaultPrefixes) {
    ASSERT_EQ(log.startUp(), 0);
    log.writeLog("message");
    log.flush();
    std::vector<std::string> lines = readLines("quasset.log");
    ASSERT_EQ(lines.size(), 1u);
    // One blank follows the time, then the step count fills four columns, so step 0 is three
    // blanks and a digit.
    EXPECT_TRUE(std::regex_match(lines[0], std::regex("[0-9]{2}:[0-9]{2}:[0-9]{2}    0 message")))
        << lines[0];
}

TEST_F(LogManagerTest, PrefixesOffAndFlushing) {
    ASSERT_EQ(log.startUp(), 0);
    log.setLogTimeString(false);
    log.setLogStepCount(false);
    log.setFlush(true);
    log.writeLog("one %d", 1);
    // Flushed at once: readable while the file is still open.
    EXPECT_EQ(readFile("quasset.log"), "one 1\n");
    log.setLogStepCount(true);
    log.writeLog("two");
    EXPECT_EQ(readFile("quasset.log"), "one 1\n   0 two\n");
}

TEST_F(LogManagerTest, StandardErrorBeforeStartAndAfterStop) {
    testing::internal::CaptureStderr();
    log.writeLog("before");
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(std::regex_match(err, std::regex("[0-9:]{8}    0 before\n"))) << err;

    // A start and stop in between shows that shutDown() returns the log to standard error instead
    // of leaving it on the closed file.
    ASSERT_EQ(log.startUp(), 0);
    log.shutDown();
    testing::internal::CaptureStderr();
    log.writeLog("after");
    err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("0 after\n"), std::string::npos);
    EXPECT_EQ(readFile("quasset.log").find("after"), std::string::npos);
}

TEST_F(LogManagerTest, SecondStartUpFailsAndKeepsTheFile) {
    ASSERT_EQ(log.startUp(), 0);
    log.writeLog("first");
    // The refusal is itself logged to the open file, and "first" is still there afterwards, so the
    // failed call neither reopened nor emptied it.
    EXPECT_EQ(log.startUp(), -1);
    log.shutDown();
    EXPECT_EQ(qstest::logMessages(),
              (std::vector<std::string>{
                  "first", "LogManager::startup(): Warning! LogManager already started."}));
}

TEST_F(LogManagerTest, ConfiguredAndEnvironmentNames) {
    qs::Config::getInstance().setLogfile("configured.log");
    ASSERT_EQ(log.startUp(), 0);
    log.writeLog("to configured");
    log.shutDown();
    EXPECT_NE(readFile("configured.log").find("to configured"), std::string::npos);

    // The environment name wins over the configured one, which is still set from the first half of
    // the test.
    setenv("QUASSET_LOG", "env.log", 1);
    ASSERT_EQ(log.startUp(), 0);
    log.writeLog("to env");
    // The configured name still means the main log, whichever file that is.
    log.writeMyLog("configured.log", "mine in main");
    log.shutDown();
    std::string env_text = readFile("env.log");
    EXPECT_NE(env_text.find("to env"), std::string::npos);
    EXPECT_NE(env_text.find("mine in main"), std::string::npos);
    EXPECT_EQ(readFile("configured.log").find("to env"), std::string::npos);
}

TEST_F(LogManagerTest, UnopenableFileFailsStartUp) {
    setenv("QUASSET_LOG", "no-such-dir/x.log", 1);
    testing::internal::CaptureStderr();
    EXPECT_EQ(log.startUp(), -1);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(
        err.find("LogManager::startup(): Warning! Unable to open file 'no-such-dir/x.log'.\n"),
        std::string::npos)
        << err;
    EXPECT_FALSE(log.isStarted());
}

TEST_F(LogManagerTest, AFailedWriteReturnsMinusOne) {
    // /dev/full opens normally but refuses written data for lack of space, so startUp() succeeds
    // and the failure first shows in writeLog().
    setenv("QUASSET_LOG", "/dev/full", 1);
    ASSERT_EQ(log.startUp(), 0);
    log.setFlush(true);
    // Longer than the stream's buffer, so the write itself reaches the full device.
    EXPECT_EQ(log.writeLog("%s", std::string(1 << 16, 'x').c_str()), -1);
    // A message above the current level returns 0 without being written, so the failing device
    // cannot turn it into -1.
    EXPECT_EQ(log.writeLog(1, "filtered"), 0);
    log.shutDown();
}

TEST_F(LogManagerTest, ExtraLogFiles) {
    ASSERT_EQ(log.startUp(), 0);
    log.setLogTimeString(false);
    log.setLogStepCount(false);
    log.setLogLevel(5);
    EXPECT_EQ(log.writeMyLog("extra.log", "a %d", 1), 3);
    log.setLogLevel(0);
    EXPECT_EQ(log.writeMyLog("extra.log", 1, "filtered"), 0);
    EXPECT_EQ(log.writeMyLog("extra.log", 0, "b"), 1);

    testing::internal::CaptureStderr();
    log.writeMyLog("no-such-dir/y.log", "lost");
    std::string err = testing::internal::GetCapturedStderr();
    // Text for an extra file that cannot be opened goes to standard error, and the warning goes to
    // the main log.
    EXPECT_EQ(err, "lost\n");
    log.shutDown();

    EXPECT_EQ(readFile("extra.log"), "a 1\nb\n");
    // The warning carries its own newline and the log adds another, hence the empty line at the
    // end.
    EXPECT_EQ(readFile("quasset.log"),
              "setLogLevel(): log level 5\n"
              "LogManager::writeMyLog(): File extra.log is new.\n"
              "LogManager::startup(): Warning! Unable to open file 'no-such-dir/y.log'.\n\n");
}

} // namespace
