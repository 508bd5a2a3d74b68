// Every test starts from an empty configuration folder of its own, and every test program
// keeps one for what its suites hold across their tests. No settings file or marker list of
// another test, of another test program running at the same time, or of the user reaches a
// test: a page dialog writes its marker list back when it is destroyed, wherever the
// configuration folder is then.
#include "config/scratch_folder.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

class OwnConfigurationFolders : public ::testing::EmptyTestEventListener
{
    void OnTestProgramStart(const ::testing::UnitTest &) override
    {
        program_ = std::make_unique<ScratchConfigurationFolder>();
    }
    void OnTestStart(const ::testing::TestInfo &) override
    {
        test_ = std::make_unique<ScratchConfigurationFolder>();
    }
    void OnTestEnd(const ::testing::TestInfo &) override { test_.reset(); }
    void OnTestProgramEnd(const ::testing::UnitTest &) override { program_.reset(); }

    std::unique_ptr<ScratchConfigurationFolder> program_, test_;
};

[[maybe_unused]] const bool g_listening = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new OwnConfigurationFolders);
    return true;
}();

} // namespace
