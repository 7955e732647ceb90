// Test main: runs the cases inside a fresh temporary working directory, so that
// logs and configuration files of one case never meet another's.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);

    namespace fs = std::filesystem;
    fs::path dir;
    if (!testing::GTEST_FLAG(list_tests)) {
        std::string pattern = (fs::temp_directory_path() / "qs-test-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            std::perror("mkdtemp");
            return 2;
        }
        dir = pattern;
        fs::current_path(dir);
        unsetenv("QUASSET_CONFIG");
        unsetenv("QUASSET_LOG");
    }

    int result = RUN_ALL_TESTS();

    if (!dir.empty() && !std::getenv("QS_KEEP_TEST_DIR")) {
        std::error_code ignored;
        fs::current_path(fs::temp_directory_path(), ignored);
        fs::remove_all(dir, ignored);
    }
    return result;
}
